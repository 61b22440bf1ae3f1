#pragma once
// The status bar's single pane: an image at its left end and the current
// file's path. Enabled, it shows the "modified" image (16) and a normal
// caption; disabled, the grey image (17) as it is and a greyed caption. A
// note of the action under way (a game file passed over, no sound output)
// stays after the captions the same action sets.
#include <QWidget>

class QLabel;

namespace ui {

class StatusPane : public QWidget {
    Q_OBJECT
public:
    explicit StatusPane(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const;
    // Shows `caption`, followed by the action's notes.
    void showCaption(const QString& caption);
    // Adds a note to the caption, kept until the action ends.
    void addNote(const QString& note);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_caption;
    QString m_actionNote;
};

} // namespace ui
