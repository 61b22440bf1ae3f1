#pragma once
// The comparison of the profile on screen with another: one row per field that
// differs (field, this profile, the other) with a button that takes the other's
// value into the document, or a line saying the two are equal.
#include "impbuf.h"
#include "profiletextfields.h"
#include <QDialog>
#include <functional>

class QLabel;
class QTableWidget;

namespace ui {

class CompareDialog : public QDialog {
public:
    explicit CompareDialog(QWidget* parent);

    // The document's profile as a save would write it now.
    std::function<imp::ImpBuf()> current;
    // Puts a changed profile into the document as one user edit.
    std::function<void(const imp::ImpBuf& image, const QString& label)> apply;

    // Compares the document with `theirs`, read from `name`.
    void compare(const imp::ImpBuf& theirs, const QString& name, const imp::ProfileNames& names);

    QTableWidget* table() const { return m_table; }
    QLabel* equalNote() const { return m_equal; }

private:
    void refresh();
    // Takes the other's value of one field (-1: the bytes no field shows).
    void take(int field);

    imp::ImpBuf m_theirs;
    imp::ProfileNames m_names;
    QTableWidget* m_table = nullptr;
    QLabel* m_equal = nullptr;
};

} // namespace ui
