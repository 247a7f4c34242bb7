#pragma once

#include <QString>

class QWidget;

namespace zonarium {

enum class MsgButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    RetryCancel,
    // A save that failed at close: try again, or end without saving.
    RetryCloseAnyway
};
enum class MsgIcon
{
    None,
    Information,
    Question,
    Warning,
    Critical
};
enum class MsgResult
{
    Ok,
    Cancel,
    Yes,
    No,
    Retry,
    CloseAnyway
};

// One question or notice put to the user. Texts break lines with a line feed;
// defaultButton counts the box's buttons from 0 in the order of MsgButtons' names.
struct MsgBoxRequest
{
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 0;
};

// Every message box of the program goes through this, so tests can answer them.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    virtual MsgResult show(QWidget* parent, const MsgBoxRequest& request) = 0;
};

} // namespace zonarium
