/*
 * Routes a dialog window's notifications to its owner view as commands. The block table maps a
 * notification code and an id range to a base, and DCtrler then runs the owner's command inside
 * BeginUpdate/EndUpdate. DDlg builds the window from its template. On init it attaches the owner's
 * controllers and writes their values into the controls. On OK it reads and validates them. It
 * detaches them when a modal run ends or the dialog is destroyed.
 */
#include "DDlg.h"

#include "MainWindowOwner.h"
#include "resources/DialogIds.h"
#include "resources/DialogResources.h"
#include "src/base/DestructorBracket.h"
#include "src/base/MessageBox.h"
#include "src/loft/TCtrlerCtrl.h"
#include "src/loft/UpdateBracket.h"

namespace {

using namespace ControlBlock;

// One row of the message map: first and last are inclusive, and base is subtracted from the id to
// give the index.
struct Block {
    int code;
    int first, last;
    int base;
};

// The message map: (notification code, ids) to the block that handles them.
constexpr Block kBlocks[] = {
    {framework::kClicked, kButtons, kButtons + 29, kButtons},
    {framework::kClicked, kComboBoxes, kComboBoxes + 19, kComboBoxes},
    {framework::kClicked, kCheckBoxes, kCheckBoxes + 29, kCheckBoxes},
    {framework::kClicked, kRadioButtons, kRadioButtons + 29, kRadioButtons},
    {framework::kSelectionChanged, kComboBoxes, kComboBoxes + 31, kComboBoxes},
    {framework::kSelectionChanged, kListBoxes, kListBoxes + 9, kListBoxes},
};

constexpr int kFirstSlider = kSliders;
constexpr int kLastSlider = kSliders + 9;

// Runs visit over every controller of the owner's tree; stops where it
// answers 0.
int ForEachController(TTView* owner, const std::function<int(TCtrlerCtrl&)>& visit)
{
    // Views that are not controllers are passed over, and the walk continues.
    return owner->ForEachView([&](TTView* view) {
        auto* controller = dynamic_cast<TCtrlerCtrl*>(view);
        return controller ? visit(*controller) : 1;
    });
}

}  // namespace

void DCtrler::OnControlCommand(int base, int index)
{
    BeginUpdate();
    // Base plus index equals the control's own id, so the owner receives the control id as its
    // command.
    owner->DoCommand(base + index);
    EndUpdate();
}

void DCtrler::OnSliderScroll(int code, int index)
{
    // Negative scroll codes are ignored.
    if (code < 0)
        return;
    BeginUpdate();
    owner->DoCommand(kFirstSlider + index);
    EndUpdate();
}

DDlg::DDlg(TTView* owner, int templateId) : DCtrler(owner), templateId_(templateId) { }

DDlg::~DDlg() noexcept(false)
{
    DestructorBracket([this] {
        // The controllers let go of the controls before the window is destroyed.
        Detach();
        window_.reset();
    });
}

bool DDlg::MakeWindow(bool owned)
{
    const framework::DialogTemplate* dialog = FindDialogTemplate(templateId_);
    // Fails when no template has this id or a window already exists, so calling DoModal or Create
    // while a window is open does nothing.
    if (!dialog || window_)
        return false;
    framework::OwnerWindow owner;
    window_ = framework::CurrentDialogBackend().Create(*dialog, *this, owned ? MainWindowOwner(owner) : nullptr);
    // A title set before the window existed is applied now.
    if (window_ && titleSet_)
        window_->SetTitle(title_.Text());
    return window_ != nullptr;
}

int DDlg::DoModal()
{
    if (!MakeWindow(true))
        return -1;
    const int result = window_->RunModal();
    // Also cleared here, so open is 0 however the modal loop ended.
    open = 0;
    // The controllers keep their values and let go of the window.
    Detach();
    window_.reset();
    return result;
}

void DDlg::Create()
{
    if (MakeWindow(false))
        window_->Show();
}

void DDlg::SetTitle(TStr title)
{
    title_ = title;
    titleSet_ = true;
    if (window_)
        window_->SetTitle(title.Text());
}

void DDlg::Attach()
{
    ForEachController(owner, [](TCtrlerCtrl& c) {
        c.Attach();
        return 1;
    });
}

void DDlg::Detach()
{
    ForEachController(owner, [](TCtrlerCtrl& c) {
        c.Detach();
        return 1;
    });
}

void DDlg::OnInitDialog()
{
    open = 1;
    // Controllers are attached before their values are written into the controls.
    Attach();
    ForEachController(owner, [](TCtrlerCtrl& c) {
        c.WriteControl();
        return 1;
    });
}

void DDlg::OnOK()
{
    // Every enabled controller is read before any of them is validated.
    ForEachController(owner, [](TCtrlerCtrl& c) {
        if (c.IsEnabled())
            c.ReadControl();
        return 1;
    });
    // Stops at the first invalid controller: it gets the focus, its error is shown, accepted is
    // cleared and the dialog stays open.
    const int valid = ForEachController(owner, [this](TCtrlerCtrl& c) {
        if (!c.ValidatesOnOK() || !c.IsEnabled() || c.IsInputValid())
            return 1;
        c.SetFocus();
        TMessage message = c.GetErrorMessage();
        ShowMessage(message, 0);
        accepted = 0;
        return 0;
    });
    if (!valid)
        return;
    open = 0;
    if (window_)
        window_->End(1);
}

void DDlg::OnCancel()
{
    open = 0;
    // DoModal returns this 2 as the Cancel result.
    if (window_)
        window_->End(2);
}

void DDlg::OnCommand(int id, int code)
{
    for (const Block& block : kBlocks) {
        if (block.code == code && id >= block.first && id <= block.last) {
            // The first matching row wins; an id that falls in no row for its code is ignored.
            OnControlCommand(block.base, id - block.base);
            return;
        }
    }
}

void DDlg::OnSlider(int id, int code)
{
    // The index is the id minus the first slider id, so OnSliderScroll issues the slider's own id
    // as the command.
    if (id >= kFirstSlider && id <= kLastSlider)
        OnSliderScroll(code, id - kFirstSlider);
}
