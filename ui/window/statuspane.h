#pragma once
// The status bar's single pane: an image at its left end and the current
// file's path. Enabled, it shows the "modified" image (16) and a normal
// caption; disabled, the grey image (17) as it is and a greyed caption.
#include <QWidget>

class QLabel;

namespace ui {

class StatusPane : public QWidget {
    Q_OBJECT
public:
    explicit StatusPane(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_caption;
};

} // namespace ui
