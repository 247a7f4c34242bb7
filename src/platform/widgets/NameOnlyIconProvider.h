#pragma once

#include <QFileIconProvider>

namespace zonarium {

// Icons and types of the files a file dialog lists, told by their names alone. Qt's own
// provider reads a file whose name says too little to tell its type, and closing that read
// drops every POSIX lock the program holds on the file: the zone history's SQLite locks among
// them, after which another process may take its journal away.
class NameOnlyIconProvider final : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

} // namespace zonarium
