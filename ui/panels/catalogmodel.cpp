/*
 * Serves a replaceable list of item names to views as numbered rows; setNames swaps the whole list
 * inside a model reset, so views drop their old rows and indexes together.
 */
#include "catalogmodel.h"

#include "itemcatalog.h"

namespace ui {

CatalogModel::CatalogModel(QObject* parent) : QAbstractListModel(parent) {}

void CatalogModel::setNames(QStringList names)
{
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

QString CatalogModel::entryText(int number) const
{
    return imp::itemEntryText(number, m_names.at(number));
}

int CatalogModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so an entry has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

QVariant CatalogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return entryText(index.row());
    return {};
}

} // namespace ui
