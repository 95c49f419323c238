#ifndef BUSYDIALOG_H
#define BUSYDIALOG_H

#include <memory>

class QProgressDialog;
class QString;
class QWidget;

// A window-modal "busy" progress dialog (no range, no cancel) shown while a
// view computes over a large data set, so a user of a week of data sees that
// work is going on. Null (nothing shown) below kRows rows.
namespace BusyDialog {

constexpr int kRows = 1000000;
std::unique_ptr<QProgressDialog> Show(QWidget* parent, int rows, const QString& title, const QString& label);

} // namespace BusyDialog

#endif // BUSYDIALOG_H
