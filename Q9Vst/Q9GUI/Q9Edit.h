#pragma once

#include "Q9Vst/Q9Bootstrap/Q9.h"

class Q9Editor;

// The plug-in with its editor: the class the entry creates.
class Q9Edit : public Q9 {
public:
    explicit Q9Edit(audioMasterCallback audioMaster);
    // An editor still open when the host closes the plug-in is closed first,
    // while the plug-in it shows is still whole.
    ~Q9Edit() noexcept override;

    // Every parameter change also reaches the editor's display.
    void setParameter(VstInt32 index, float value) override;
    Q9Editor* getQ9Editor() const { return q9Editor; }

    int editorViewIndex() const override;
    void showEditorView(int index) override;
    void editorSetParameter(int index, float value) override;
    void showEditorAbout() override;

private:
    Q9Editor* q9Editor = nullptr;  // owned by the base as its editor
};
