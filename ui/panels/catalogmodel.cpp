#include "catalogmodel.h"

#include "cp1251.h"
#include "itemcatalog.h"

namespace ui {

CatalogModel::CatalogModel(QObject* parent) : QAbstractListModel(parent) {}

void CatalogModel::setNames(QList<QByteArray> names)
{
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

QString CatalogModel::entryText(int number) const
{
    return imp::cp1251::toUnicode(imp::itemEntryText(number, m_names.at(number)));
}

int CatalogModel::rowCount(const QModelIndex& parent) const
{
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
