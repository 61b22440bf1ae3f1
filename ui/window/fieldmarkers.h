#pragma once
// The game check's markers at the fields: a small picture beside each control
// that a finding is about (the style's warning or information picture), whose
// tooltip and accessible description are the findings' texts, and the same
// picture on the tab of each page holding one. Made on first need: a profile
// without findings makes none.
#include "gamecheck.h"
#include <QList>
#include <QObject>
#include <map>

class QLabel;
class QTabWidget;
class QWidget;

namespace ui {

class FieldMarkers : public QObject {
    Q_OBJECT
public:
    explicit FieldMarkers(QTabWidget* pages);

    // A finding, the control that shows its field (nullptr: none does, or
    // not yet) and the page that holds the field.
    struct Mark {
        const imp::GameFinding* finding;
        QWidget* control;
        QWidget* page;
    };
    void show(const QList<Mark>& marks);

    // The marker beside `control`, if one was ever made (for tests and the
    // accessibility tree); hidden while its field is not flagged.
    QLabel* marker(QWidget* control) const;

private:
    QLabel* makeMarker(QWidget* control);

    QTabWidget* m_pages;
    std::map<QWidget*, QLabel*> m_markers;
    std::vector<bool> m_tabFlagged;
};

} // namespace ui
