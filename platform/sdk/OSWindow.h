#pragma once
/* "OS Window Suite": the system's windows and their controls, as the framework builds its
   panels and dialogs from them. The host keeps every window's and control's state and
   delivers the user's actions to the window's procedure on the main thread.

   Keyboard focus: exactly one place has it, either one control or the host's main window
   (the document). When a text field loses it, for whatever reason, the field commits: its
   window procedure gets kOSWindowEventCommit after the focus has moved. A field whose own
   commit is being delivered does not commit again when the focus leaves it during that
   delivery, so a commit handler may hand the focus elsewhere without recursing.

   Window and control handles belong to the host. A window is the plug-in's until it
   destroys it (whatever it still holds when its shutdown message returns, the host
   destroys and reports); a destroyed window's handles are stale, and every call refuses
   them with kSPStaleHandleError, a null pointer or text with kSPBadParameterError, both as
   misbehaviour. */
#include "platform/sdk/OSPicture.h"
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OSWindowOpaque* OSWindowRef;
typedef struct OSControlOpaque* OSControlRef;

enum {
    kOSWindowPanel = 1, /* a floating panel of the host */
    kOSWindowDialog = 2 /* a modal dialog */
};

/* Events a window procedure receives. */
enum {
    kOSWindowEventClose = 1,       /* the user closed the window; control is null */
    kOSWindowEventClick = 2,       /* the user clicked the control */
    kOSWindowEventDoubleClick = 3, /* a double click: always follows the click event of its first press */
    kOSWindowEventTextChanged = 4, /* the user changed a field's text; the change is applied already */
    kOSWindowEventCommit = 5       /* Enter in a field outside a modal dialog, or the field lost the focus */
};

/* Kinds of controls. */
enum {
    kOSControlButton = 1,    /* a push button; takes the focus when clicked */
    kOSControlLabel = 2,     /* static text; clickable, never takes the focus */
    kOSControlTextField = 3, /* a one-line text field */
    kOSControlCheckbox = 4   /* a check box with its text; takes the focus when clicked */
};

/* A check box's state: a click turns off and mixed to on, and on to off, before the
   click event. */
enum { kOSCheckOff = 0, kOSCheckOn = 1, kOSCheckMixed = -1 };

/* Modifier keys held down, as bits. */
enum { kOSModifierShift = 1, kOSModifierAlt = 2, kOSModifierCtrl = 4 };

/* Text alignment of labels and fields. */
enum { kOSAlignLeft = 10, kOSAlignCenter = 20, kOSAlignRight = 30 };

/* Button roles: Escape and Enter in a modal dialog press its cancel and default button;
   Escape in a dialog without a cancel button closes it (kOSWindowEventClose). */
enum { kOSButtonCancel = 10, kOSButtonDefault = 20, kOSButtonNormal = 30 };

/* Called by the host for every event of the window; context is the value given at
   creation, control the control the event concerns (null for window events). The
   procedure may call back into this suite, also for the same control. It must not
   throw. [main thread] */
typedef void (*OSWindowProc)(void* context, OSWindowRef window, int32_t event, OSControlRef control);

#define kOSWindowSuite "OS Window Suite"
#define kOSWindowSuiteVersion 3
typedef struct OSWindowSuite {
    /* A new hidden window owned by the plug-in. identifier is unique among the plug-in's
       windows; kSPRefusedError, as misbehaviour, when it is taken; kSPBadParameterError for
       an unknown kind or a size below 1. The texts are copied. resizable 0 fixes the size.
       proc receives the window's events with context, which stays the plug-in's.
       [after start-up] */
    SPErr (*CreateWindow)(SPPluginRef plugin, int32_t kind, const char* identifier, const char* title,
                          int32_t width, int32_t height, SPBoolean resizable, OSWindowProc proc,
                          void* context, OSWindowRef* window);
    /* Destroys the window and its controls; the handles are stale afterwards. A control of
       it that had the focus gives the focus to the host's main window without an event.
       [main thread] */
    SPErr (*DestroyWindow)(OSWindowRef window);
    /* Hiding a window whose control has the focus gives the focus to the host's main
       window (a field commits). [main thread] */
    SPErr (*SetWindowVisible)(OSWindowRef window, SPBoolean visible);
    /* 1 while the window is shown, else 0. [main thread] */
    SPErr (*GetWindowVisible)(OSWindowRef window, SPBoolean* visible);

    /* A new control of the kind in the window, enabled and visible, at (x, y) of the
       window's content area (origin top left, y down) with the width and the kind's
       default height, showing the UTF-8 text. Labels and fields start left-aligned,
       buttons with the normal role. The control lives as long as its window.
       kSPBadParameterError for an unknown kind, a negative width or text that is not
       UTF-8; kSPStaleHandleError for a stale window.

       A control of width 0, or one that lies wholly outside the window's content area, is
       never seen: the user cannot click it. A dialog's button of that kind still answers
       Enter or Escape through its role, which is how a dialog gets a cancel key without
       a visible cancel button. [main thread] */
    SPErr (*CreateControl)(OSWindowRef window, int32_t kind, int32_t x, int32_t y, int32_t width,
                           const char* text, OSControlRef* control);
    /* Replaces the control's text. Runs no event: a field's procedure hears nothing of it,
       and its last typed text stays. kSPBadParameterError for text that is not UTF-8.
       [main thread] */
    SPErr (*SetControlText)(OSControlRef control, const char* text);
    /* Copies the control's UTF-8 text into buffer (capacity bytes, NUL added) and reports
       its length without the NUL. kSPBufferTooSmallError when it does not fit; *length is
       then the size needed. A null buffer with capacity 0 only measures. [main thread] */
    SPErr (*GetControlText)(OSControlRef control, char* buffer, size_t capacity, size_t* length);
    /* A disabled control ignores clicks and typing and cannot take the focus; disabling
       the control that has the focus gives the focus to the host's main window (a field
       commits). [main thread] */
    SPErr (*SetControlEnabled)(OSControlRef control, SPBoolean enabled);
    /* 1 while the control is enabled, else 0. [main thread] */
    SPErr (*GetControlEnabled)(OSControlRef control, SPBoolean* enabled);
    /* A hidden control cannot be clicked, typed into or focused; hiding the control that
       has the focus gives the focus to the host's main window (a field commits).
       [main thread] */
    SPErr (*SetControlVisible)(OSControlRef control, SPBoolean visible);
    /* 1 while the control itself is visible (whatever its window), else 0. [main thread] */
    SPErr (*GetControlVisible)(OSControlRef control, SPBoolean* visible);
    /* kOSAlignLeft, kOSAlignCenter or kOSAlignRight, for labels and fields only;
       kSPBadParameterError otherwise. [main thread] */
    SPErr (*SetControlAlignment)(OSControlRef control, int32_t alignment);
    /* kOSButtonCancel, kOSButtonDefault or kOSButtonNormal, for buttons only;
       kSPBadParameterError otherwise. [main thread] */
    SPErr (*SetButtonRole)(OSControlRef control, int32_t role);
    /* Gives the keyboard focus to the control (a field that loses it commits).
       kSPRefusedError, without a complaint, when the control is a label, disabled, hidden
       or in a hidden window. [main thread] */
    SPErr (*FocusControl)(OSControlRef control);
    /* Gives the keyboard focus to the host's main window (a field that loses it
       commits). [main thread] */
    SPErr (*FocusHostWindow)(void);
    /* Appends a field or button of the window to the window's tab order, along which Tab
       moves the focus; labels are never in it. kSPBadParameterError for a label, a control
       of another window or one that is in the order already. [main thread] */
    SPErr (*AppendToTabOrder)(OSWindowRef window, OSControlRef control);
    /* The UTF-8 text of the last character the keyboard delivered to the field, recorded
       before the field applied it: a printable character, "\x08" for Backspace, "\x7F"
       for Ctrl+Backspace, "\n" for Enter; Tab is not recorded, and pasting records
       nothing. Empty until the first character. Same buffer contract as GetControlText;
       kSPBadParameterError for a control that is not a field. [main thread] */
    SPErr (*GetLastTypedText)(OSControlRef control, char* buffer, size_t capacity, size_t* length);

    /* Version 2. */

    /* Shows the dialog (a window of kind kOSWindowDialog) and runs the modal loop: the
       user's actions go to this dialog only until EndModal, then the dialog is hidden and
       the call returns. Events of the dialog reach its procedure from inside this call.
       kSPOutOfOrderError for a dialog whose loop runs already; kSPBadParameterError for a
       panel. [main thread] */
    SPErr (*RunModal)(OSWindowRef dialog);
    /* Ends the dialog's modal loop once the event being delivered has returned. Nothing
       when its loop does not run. [main thread] */
    SPErr (*EndModal)(OSWindowRef dialog);
    /* The control's place and size in its window's content area. [main thread] */
    SPErr (*GetControlFrame)(OSControlRef control, int32_t* x, int32_t* y, int32_t* width, int32_t* height);
    /* Replaces the kind's default height; kSPBadParameterError below 1. [main thread] */
    SPErr (*SetControlHeight)(OSControlRef control, int32_t height);
    /* Bold text, for labels only; kSPBadParameterError otherwise. [main thread] */
    SPErr (*SetControlBold)(OSControlRef control, SPBoolean bold);
    /* The UTF-8 text shown when the pointer rests on the control; empty for none.
       [main thread] */
    SPErr (*SetControlToolTip)(OSControlRef control, const char* text);
    /* A check box's state, kOSCheckOff, kOSCheckOn or kOSCheckMixed; kSPBadParameterError
       for another kind or state. Setting it runs no event. [main thread] */
    SPErr (*SetCheckState)(OSControlRef control, int32_t state);
    SPErr (*GetCheckState)(OSControlRef control, int32_t* state);
    /* The modifier keys held down now (kOSModifier... bits). [main thread] */
    SPErr (*GetHeldModifierKeys)(int32_t* keys);

    /* Version 3. */

    /* Changes the window's content size; controls keep their places. kSPBadParameterError
       for a size below 1. [main thread] */
    SPErr (*SetWindowSize)(OSWindowRef window, int32_t width, int32_t height);
    /* Makes the label a picture label: it shows normal, or rollover while the pointer
       rests on it, and darkNormal and darkRollover in the host's dark theme, instead of
       its text. Each picture (from the "OS Picture Suite", of the label's module) must be
       exactly the label's width x height: kSPBadParameterError otherwise, and for a control
       that is not a label; kSPStaleHandleError for an unknown picture. A click on the
       picture reaches the window's procedure as a click on the label. [main thread] */
    SPErr (*SetLabelPictures)(OSControlRef label, OSPictureRef normal, OSPictureRef rollover,
                              OSPictureRef darkNormal, OSPictureRef darkRollover);
} OSWindowSuite;

#ifdef __cplusplus
}
#endif
