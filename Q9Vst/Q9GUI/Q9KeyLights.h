// Brings what the instrument left in its key mailbox (notes, all notes off,
// the preset rows) onto the page's keyboards, at the editor's idle.
#pragma once

class OxVView;
class IOrganEditing;

class Q9KeyLights {
public:
    // GUI thread. Without a page, or on a page without keyboards, the
    // mailbox is emptied all the same: a later page starts dark.
    void show(IOrganEditing& organ, OxVView* page);

private:
    unsigned seenReleases = 0;
};
