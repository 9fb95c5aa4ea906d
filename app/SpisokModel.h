// The list grid's model: one row per listed recipe (running number, name, Id), one empty
// row when nothing is listed. It holds the listed Ids and reads the names from the store;
// each row gives its recipe's Id in IdRole.
#pragma once

#include "base/recept_store.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <vector>

namespace timyanka::app {

class SpisokModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnNumber = 0, ColumnName = 1, ColumnId = 2, ColumnCount = 3 };
    // The recipe's Id on every cell of a listed row; nothing on the empty row.
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit SpisokModel(const base::ReceptStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A new list (or the same Ids with other recipes behind them): every view starts afresh.
    void SetIds(std::vector<int32_t> ids);

private:
    std::vector<int32_t> spisok_;
    const base::ReceptStore& store_;
};

} // namespace timyanka::app
