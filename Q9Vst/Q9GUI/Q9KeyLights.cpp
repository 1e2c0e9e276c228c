/*
 * Drains the instrument's key mailbox into the page's keyboards at each idle. A changed release
 * count darkens every manual first, then each manual's changed-note masks are walked bit by bit
 * and those keys are set to their stored velocities. Last, the preset rows relight their selected
 * and marked keys. The mailbox is taken from even when there is no page or no manual.
 */
#include "Q9KeyLights.h"

#include "Q9Manual.h"
#include "Q9Vst/OxV/OxVManual.h"
#include "Q9Vst/OxV/OxVView.h"
#include "Q9Vst/Q9Bootstrap/IOrganEditing.h"
#include "Q9Vst/Q9Bootstrap/Q9KeyMailbox.h"

#include <bit>

void Q9KeyLights::show(IOrganEditing& organ, OxVView* page)
{
    Q9KeyMailbox& box = organ.keyMailbox();
    // The count before the notes: notes that came after a release-all are
    // shown over it.
    const unsigned releases = box.releases();
    const bool released = releases != seenReleases;
    seenReleases = releases;
    for (int id = 0; id < Q9KeyMailbox::kManuals; ++id) {
        OxVManual* manual = page ? page->getManual(id) : nullptr;
        if (manual && released)
            manual->releaseAll();
        for (int half = 0; half < 2; ++half) {
            std::uint64_t notes = box.takeChanged(id, half);
            while (notes) {
                // Each half is a 64-bit mask, so bit 5 of half 1 is note 69; the next line clears
                // the lowest set bit, ending the loop once every changed note is handled.
                const int note = 64 * half + std::countr_zero(notes);
                notes &= notes - 1;
                if (manual)
                    manual->setKeyByNote(note, box.velocity(id, note));
            }
        }
    }
    const unsigned rows = box.takeRows();
    if (!page)
        return;
    OxVManual* upper = page->getManual(Q9Manual::kUpperRow);
    if (upper && (rows & Q9KeyMailbox::kUpperRow))
        upper->setKeyByIndex(organ.selectedPresetKey(), true);
    OxVManual* lower = page->getManual(Q9Manual::kLowerRow);
    if (lower && (rows & Q9KeyMailbox::kLowerRow))
        lower->setKeyByIndex(organ.markedPresetKey(), true);
}
