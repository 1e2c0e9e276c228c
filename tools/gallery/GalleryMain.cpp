// dialog-gallery [template id | box kind ...]
//
// Opens each named dialog template (all of them without arguments) over a
// small main window, filled with sample values, and prints what DoModal
// answered and which boxes are ticked then: "6000 DoModal 1 ticked 3663
// 3668". "box K" shows a message box of kind K instead
// and prints the answer. Needs a display.
#include "Application.h"
#include "CommandLine.h"
#include "DWnd.h"
#include "DialogIds.h"
#include "DialogResources.h"
#include "HostMessageBox.h"
#include "MessageSink.h"
#include "TCtrlers.h"
#include "TDlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A dialog with a controller for every control of its template.
class SampleDialog : public TDlg {
public:
    explicit SampleDialog(const framework::DialogTemplate& dialog) : TDlg(dialog.id)
    {
        int n = 0;
        for (const framework::ControlTemplate& c : dialog.controls) {
            if (c.id <= framework::kIdCancel)
                continue;
            ++n;
            switch (c.kind) {
            case framework::ControlKind::ComboBox: {
                ICtrlerMenu* menu = TCtrlerMenu::Create(this, c.id, nullptr);
                for (const char* item : {"JACK default", "MME: q9cap", "Off", "1", "2"})
                    menu->Add(item);
                menu->SetSelection(n % 3);
                break;
            }
            case framework::ControlKind::ListBox: {
                ICtrlerList* list = TCtrlerList::Create(this, c.id, nullptr);
                for (const char* item : {"Midi Through:0", "seq:out", "USB Keys & Pads / 1"})
                    list->Add(item);
                list->SetSelected(n % 3);
                break;
            }
            case framework::ControlKind::Slider: {
                ICtrlerSlider* slider = TCtrlerSlider::Create(this, c.id, nullptr);
                slider->SetRange(10, 400, 5, TCtrlerSlider::kEndTicks);
                slider->SetValue(100);
                break;
            }
            case framework::ControlKind::Edit: {
                ICtrlerEdit* edit =
                    TCtrlerEdit::Create(this, c.id, c.flags & framework::kReadOnly ? "100 ms" : "", nullptr);
                edit->SetEnabled(c.flags & framework::kReadOnly ? 0 : 1);
                break;
            }
            case framework::ControlKind::CheckBox:
            case framework::ControlKind::RadioButton:
                boxes.push_back({c.id, TCtrlerBoolean::Create(this, c.id, n % 2, nullptr)});
                break;
            default:
                TCtrlerButton::Create(this, c.id, nullptr);
                break;
            }
        }
    }

    // "ticked" and the ids of the boxes ticked now, in the template's order.
    std::string Ticked() const
    {
        std::string line = "ticked";
        for (const auto& [id, box] : boxes)
            if (box->GetValue()) {
                line += ' ';
                line += std::to_string(id);
            }
        return line;
    }

private:
    std::vector<std::pair<int, ICtrlerBoolean*>> boxes;
};

int ShowTemplate(int id)
{
    const framework::DialogTemplate* dialog = FindDialogTemplate(id);
    if (!dialog) {
        std::fprintf(stderr, "dialog-gallery: no template %d\n", id);
        return 1;
    }
    auto* sample = new SampleDialog(*dialog);
    const int result = sample->DoModal();
    std::printf("%d DoModal %d %s\n", id, result, sample->Ticked().c_str());
    sample->Destroy();
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const cli::Usage usage {"dialog-gallery", "[TEMPLATE-ID | box KIND]...",
        "Opens each dialog template named (all of them without arguments) with sample values and\n"
        "prints what it answered; \"box KIND\" shows a message box of that kind. Needs a display.\n"};
    if (const auto status = usage.Answer(cli::Arguments(argc, argv)))
        return *status;
    if (!framework::OpenDisplay())
        return 1;
    InstallHostMessageBox();
    msgbox::Use(msgbox::Backend::Dialog);
    DWnd main(nullptr, 0);
    if (!main.Create("Dialog gallery"))
        return 1;
    main.Frame()->SetClientSize(786, 493);
    main.Frame()->MoveTo(0, 0);
    SetMainWindow(&main);
    main.Show();
    std::vector<std::string> steps(argv + 1, argv + argc);
    if (steps.empty())
        for (int id : {DialogId::kSoundcard, DialogId::kAsioProperties, DialogId::kAsioRouting,
                 DialogId::kAsioClockrate, DialogId::kMidiSettings})
            steps.push_back(std::to_string(id));
    int failed = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] == "box" && i + 1 < steps.size()) {
            const int kind = std::atoi(steps[++i].c_str());
            const int answer = msgbox::Show("Q9.001 not found !", "Orvex Q9", kind);
            std::printf("box %d answer %d\n", kind, answer);
            std::fflush(stdout);
        } else {
            failed |= ShowTemplate(std::atoi(steps[i].c_str()));
        }
    }
    SetMainWindow(nullptr);
    return failed;
}
