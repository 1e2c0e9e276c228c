/*
 * Builds the dialog the routing and controller tests run. Its template and controls are registered
 * once under kTemplate. Each controller gets a Record handler that appends its id, together with
 * whether an update bracket is open, to heard. Every menu and list starts with items a, b and c.
 */
#pragma once

#include "DialogResources.h"
#include "FakeDialog.h"
#include "TCtrlers.h"
#include "TDlg.h"
#include "UpdateBracket.h"

#include <vector>

// A dialog with a control of every kind, some inside the routed id blocks
// and some just outside; it records each command it hears and whether it
// ran inside the update bracket.
class RigDialog : public TDlg {
public:
    // The template id under which Register adds the layout, shared by every RigDialog.
    static constexpr int kTemplate = 9001;
    struct Heard {
        int id;
        bool inBracket;
        bool operator==(const Heard&) const = default;
    };

    RigDialog() : TDlg(kTemplate)
    {
        // Register runs before any controller is created. It adds the template only when
        // FindDialogTemplate finds none, so building many rigs registers it once.
        Register();
        button = TCtrlerButton::Create(this, 3580, Record(3580));
        check = TCtrlerBoolean::Create(this, 3660, 0, Record(3660));
        lastCheck = TCtrlerBoolean::Create(this, 3689, 0, Record(3689));
        pastChecks = TCtrlerBoolean::Create(this, 3690, 0, Record(3690));
        radio = TCtrlerBoolean::Create(this, 3700, 0, Record(3700));
        combo = TCtrlerMenu::Create(this, 3741, Record(3741));
        farCombo = TCtrlerMenu::Create(this, 3771, Record(3771));
        pastCombos = TCtrlerMenu::Create(this, 3772, Record(3772));
        list = TCtrlerList::Create(this, 3780, Record(3780));
        pastLists = TCtrlerList::Create(this, 3790, Record(3790));
        edit = TCtrlerEdit::Create(this, 3620, "", Record(3620));
        slider = TCtrlerSlider::Create(this, 3820, Record(3820));
        // Tests index and count these three items, for example expecting Count() == 3.
        for (ICtrlerMenu* menu : {combo, farCombo, pastCombos})
            for (const char* item : {"a", "b", "c"})
                menu->Add(item);
        for (ICtrlerList* box : {list, pastLists})
            for (const char* item : {"a", "b", "c"})
                box->Add(item);
        // 0..10 by 1 gives 10 positions with 11 ticks.
        slider->SetRange(0, 10, 1, 11);
    }

    // UpdateDepth() > 0 records whether the handler ran inside the update bracket.
    CtrlerHandler Record(int id)
    {
        return [this, id](TTView&) { heard.push_back({id, UpdateDepth() > 0}); };
    }

    std::vector<Heard> heard;
    ICtrlerButton* button;
    ICtrlerBoolean *check, *lastCheck, *pastChecks, *radio;
    ICtrlerMenu *combo, *farCombo, *pastCombos;
    ICtrlerList *list, *pastLists;
    ICtrlerEdit* edit;
    ICtrlerSlider* slider;

private:
    static void Register()
    {
        using framework::ControlKind;
        // Ids 1 and 2 are the OK and Cancel buttons that Click(1) and the end steps rely on.
        static const framework::DialogTemplate rig {kTemplate, "Rig", 200, 200,
            {
                {3580, ControlKind::Button, "Go", 0, 0, 10, 10},
                {3660, ControlKind::CheckBox, "A", 0, 0, 10, 10},
                {3689, ControlKind::CheckBox, "B", 0, 0, 10, 10},
                {3690, ControlKind::CheckBox, "C", 0, 0, 10, 10},
                {3700, ControlKind::RadioButton, "R", 0, 0, 10, 10},
                {3741, ControlKind::ComboBox, "", 0, 0, 10, 10},
                {3771, ControlKind::ComboBox, "", 0, 0, 10, 10},
                {3772, ControlKind::ComboBox, "", 0, 0, 10, 10},
                {3780, ControlKind::ListBox, "", 0, 0, 10, 10},
                {3790, ControlKind::ListBox, "", 0, 0, 10, 10},
                {3620, ControlKind::Edit, "", 0, 0, 10, 10},
                {3820, ControlKind::Slider, "", 0, 0, 10, 10},
                {1, ControlKind::DefaultButton, "OK", 0, 0, 10, 10},
                {2, ControlKind::Button, "Cancel", 0, 0, 10, 10},
            }};
        if (!FindDialogTemplate(kTemplate))
            AddDialogTemplate(rig);
    }
};
