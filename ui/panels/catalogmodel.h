#pragma once
// The item catalog as the item boxes show it: one model shared by all 19 boxes,
// entry k reading "k. name", so a box position is an item number.
#include <QAbstractListModel>
#include <QStringList>

namespace ui {

class CatalogModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CatalogModel(QObject* parent = nullptr);

    void setNames(QStringList names);
    const QStringList& names() const { return m_names; }
    qsizetype size() const { return m_names.size(); }
    QString entryText(int number) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QStringList m_names;
};

} // namespace ui
