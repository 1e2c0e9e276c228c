#pragma once

#include "platform/jack/AsioDriver.h"
#include "src/audio/GuiPoster.h"
#include "src/audio/IAudioInOut.h"
#include "src/base/TStr.h"

// The routing of the two host inputs and outputs to driver channels, as the
// routing dialog and the port exchange it; only entries 0 and 1 are used.
struct TAsioRouting {
    static constexpr int kEntries = 64;
    int inputMap[kEntries];  // driver input of host input c, -1 = off
    int inputActive[kEntries];
    int inputEnabled[kEntries];
    int outputMap[kEntries];
    int outputActive[kEntries];
    int outputEnabled[kEntries];
};

// The open settings dialog as the port refreshes it after a driver reset.
class IASIOPrp {
public:
    virtual ~IASIOPrp() = default;
    virtual void Refresh(int full) = 0;
};

// The open routing dialog, likewise.
class IASIORoutDlg {
public:
    virtual ~IASIORoutDlg() = default;
    virtual void Refresh() = 0;
};

// The ASIO port as its dialogs drive it. Every setter stops the driver,
// changes the setting and starts it again unless the document is suspended.
class IASIO : public virtual IAudioInOut {
public:
    virtual int GetDriverCount() = 0;
    virtual TStr GetDriverName(int index) = 0;
    virtual int GetDriver() = 0;
    // Choosing the driver in use loads it again only when its server is
    // known to be gone; otherwise nothing changes.
    virtual void SetDriver(int index) = 0;
    virtual int GetClockSource() = 0;
    virtual void SetClockSource(int index) = 0;
    virtual int GetBufferSize() = 0;
    virtual void SetBufferSize(int frames) = 0;
    virtual asio::DriverData* GetDriverData() = 0;
    virtual asio::ChannelInfo* GetChannelInfos() = 0;
    virtual TAsioRouting GetRouting() = 0;
    virtual void SetRouting(const TAsioRouting& routing) = 0;
    virtual int GetPreferredBufferSize() = 0;
    virtual void RegisterPrpDialog(IASIOPrp* dialog) = 0;
    virtual void RegisterRoutDialog(IASIORoutDlg* dialog) = 0;
    // Shows the driver's own panel.
    virtual void OpenControlPanel() = 0;
};

// What runs the port's dialogs; the host installs it once its dialog
// framework is there. Without one the settings and routing dialogs do not
// open and the clock-rate dialog answers 0 (as when it is cancelled).
class IAsioDialogs {
public:
    virtual ~IAsioDialogs() = default;
    virtual void RunSettings(IASIO& port) = 0;
    virtual void RunRouting(IASIO& port) = 0;
    // The rate typed for an external clock, 0 when none.
    virtual float RunClockRate(IASIO& port) = 0;
};
void SetAsioDialogs(IAsioDialogs* dialogs);

// The driver's rate changes and reset requests come on a driver thread; the
// port takes them on the GUI thread, in AsioGuiPoll, which acts on the port
// of the moment, so a request that is still pending when its port is
// destroyed reaches nothing.
void SetAsioGuiPoster(TGuiPoster poster);
void AsioGuiPoll();

// Registers the port's probe and maker with the port factory for type 8.
void RegisterAsioPort();
// The once-per-run probe of the factory.
int IsAsioAvailable();
// Null when the allocation fails.
IASIO* NewASIO(IAudioEnsemble* ensemble);
// Lets the next probe scan again, as in a new run.
void ForgetAsioProbe();
