#pragma once

#include "IASIO.h"

#include <vector>

// What the "ASIO Routing" dialog shows and does, apart from its window: per
// direction two lists of the driver's channel names and "Off". It works on a
// copy of the port's routing and hands the whole copy to the port after each
// change; a driver channel is never routed to both host channels. Unless
// accepted, closing puts back the routing of the opening.
class TAsioRoutingModel : public IASIORoutDlg {
public:
    struct TSide {
        // Per host channel: the entries (driver channels, then "Off"), the
        // selected entry, and whether the list can be used.
        std::vector<TStr> entries[2];
        int selected[2] = {-1, -1};
        bool enabled[2] = {false, false};
    };

    explicit TAsioRoutingModel(IASIO& port);
    ~TAsioRoutingModel() override;
    TAsioRoutingModel(const TAsioRoutingModel&) = delete;
    TAsioRoutingModel& operator=(const TAsioRoutingModel&) = delete;

    void Refresh() override;

    void ChooseInput(int host, int entry) { Choose(kInputs, host, entry); }
    void ChooseOutput(int host, int entry) { Choose(kOutputs, host, entry); }
    // "Default": host channel j on driver channel j; "All Off".
    void InputDefault() { RouteAll(kInputs, true); }
    void InputAllOff() { RouteAll(kInputs, false); }
    void OutputDefault() { RouteAll(kOutputs, true); }
    void OutputAllOff() { RouteAll(kOutputs, false); }
    void Accept() { accepted_ = true; }

    TSide inputs;
    TSide outputs;

private:
    enum Direction { kInputs, kOutputs };
    struct TArrays {
        int* map;
        int* active;
        int channels;
        TSide* side;
    };
    TArrays Of(Direction direction);
    void Choose(Direction direction, int host, int entry);
    void RouteAll(Direction direction, bool on);
    void Fill(Direction direction);

    IASIO& port_;
    TAsioRouting backup_;
    TAsioRouting working_;
    bool accepted_ = false;
};
