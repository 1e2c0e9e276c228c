// Views and controls of the kit. A view only marks itself dirty; the frame
// draws it at its next idle. Once added, a view belongs to its frame.
#pragma once

#include "CBitmap.h"
#include "CDrawContext.h"
#include "VguiGeometry.h"

class CFrame;
class CControl;

class CView {
public:
    explicit CView(const CRect& size) : size(size) { }
    virtual ~CView() = default;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    virtual void draw(CDrawContext* context) { setDirty(false); }
    // A button press inside the view; where is in frame pixels.
    virtual void mouse(CDrawContext* context, CPoint& where) { }
    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool state = true) { dirty = state; }

    const CRect& getViewSize() const { return size; }
    CFrame* getFrame() const { return frame; }
    void setFrame(CFrame* owner) { frame = owner; }
    bool getMouseEnabled() const { return mouseEnabled; }
    void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getTransparency() const { return transparent; }
    void setTransparency(bool state) { transparent = state; }

protected:
    CRect size;
    CFrame* frame = nullptr;
    bool dirty = false;
    bool mouseEnabled = true;
    bool transparent = false;
};

class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
};

// A view with a value from its minimum to its maximum (0 and 1), a tag and
// a listener; dirty while the value differs from the one last drawn.
class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener, int tag, CBitmap* background = nullptr);
    ~CControl() override;

    bool isDirty() const override { return dirty || value != drawnValue; }
    void setDirty(bool state = true) override;

    virtual void setValue(float newValue) { value = newValue; }
    float getValue() const { return value; }
    void setDefaultValue(float newValue) { defaultValue = newValue; }
    float getDefaultValue() const { return defaultValue; }
    float getMin() const { return vmin; }
    float getMax() const { return vmax; }
    int getTag() const { return tag; }
    CControlListener* getListener() const { return listener; }
    CBitmap* getBackground() const { return bitmap; }
    // Keeps the value within minimum and maximum.
    void bounceValue();
    // The start and end of a gesture, passed on to the host.
    void beginEdit();
    void endEdit();

protected:
    CControlListener* listener;
    int tag;
    float value = 0.0f;
    float drawnValue = -1.0f;
    float defaultValue = 0.5f;
    float vmin = 0.0f;
    float vmax = 1.0f;
    CBitmap* bitmap;
};

// One bitmap of frames stacked vertically; shows frame floor(value x
// (frames - 1)). A handle bitmap, when given, is a strip of the same frames
// shown in the background's place. Its own mouse handling is the rotary drag.
class CAnimKnob : public CControl {
public:
    static constexpr int kCircularMode = 0;
    static constexpr int kLinearMode = 2;
    // The process-wide knob mode that knobs read.
    static void setKnobMode(int mode);
    static int getKnobMode();

    CAnimKnob(const CRect& size, CControlListener* listener, int tag, int frames, int heightOfOneImage,
        CBitmap* background, CPoint offset = {});
    ~CAnimKnob() override;

    void draw(CDrawContext* context) override;
    // Turning around the knob's centre over 270 degrees, with its own
    // begin and end edit.
    void mouse(CDrawContext* context, CPoint& where) override;
    int getFrames() const { return frames; }
    // Null shows the background again; the knob keeps a reference.
    void setHandleBitmap(CBitmap* handle);
    CBitmap* getHandleBitmap() const { return handleBitmap; }

protected:
    int frames;
    int imageHeight;
    CPoint offset;
    CBitmap* handleBitmap = nullptr;
};
