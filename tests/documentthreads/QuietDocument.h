#pragma once

#include "DocumentDoubles.h"
#include "MessageSink.h"

// A document on doubles whose plug-in and driver keep no log: the thread
// tests count what arrives, they do not trace it. Messages go to the
// recorder while it lives.
struct QuietDocument {
    QuietDocument()
    {
        msgbox::Use(msgbox::Backend::Record);
        document = std::make_unique<KEnsemble>(&rig.host, rig.Parts());
        rig.plugIn->quiet = true;
        rig.midi->quiet = true;
    }
    ~QuietDocument()
    {
        document.reset();
        msgbox::Use(msgbox::Backend::Environment);
    }
    QuietDocument(const QuietDocument&) = delete;
    QuietDocument& operator=(const QuietDocument&) = delete;

    TDocumentRig rig;
    std::unique_ptr<KEnsemble> document;
};
