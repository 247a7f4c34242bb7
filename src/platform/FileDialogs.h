#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace zonarium {

enum class FileDialogMode
{
    Open,
    Save,
    // A folder, not a file: filters and the initial name play no part.
    Folder
};

// One file dialog as a command sets it up. Filters are "Description (pattern)" texts;
// filterIndex counts them from 0.
struct FileDialogRequest
{
    FileDialogMode mode = FileDialogMode::Open;
    QString title;
    QStringList filters;
    int filterIndex = 0;
    QString initialFolder;
    QString initialName;
    // Added to a typed name that has no suffix of its own; empty adds nothing.
    QString defaultSuffix;
    // Save: ask before replacing a file that exists.
    bool confirmOverwrite = false;
    // Open: only a file that exists can be chosen.
    bool mustExist = false;
    // Hidden files and folders are listed too (~/.wine is one).
    bool showHidden = false;
    // Shown in the dialog beside its folders: what to choose and why; empty shows nothing.
    QString message;
};

struct FileDialogAnswer
{
    QString path;
    // The filter shown when the user pressed OK, counted from 0.
    int filterIndex = 0;
};

// Every file dialog of the program goes through this, so tests can answer them.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The chosen file or folder, or nothing when the user cancelled.
    virtual std::optional<FileDialogAnswer> show(QWidget* parent,
                                                 const FileDialogRequest& request) = 0;
};

} // namespace zonarium
