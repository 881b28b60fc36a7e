#pragma once
#include <QString>
#include <QVector>
#include "data/row_set_model.h"

// The grids of a meter tab and the captions that differ between the four resources.

QVector<RowSetModel::Column> readingColumns();  // "Дата", "Новое", "Пред-щее", "Начислено"
QVector<RowSetModel::Column> resourcePaymentColumns();  // "Дата", "№ кв.", "Оплачено ед.", "Сумма"

// "Показания счётчика электричества", "Платежи за электроэнергию", ...
QString readingsGroupCaption(int code);
QString paymentsGroupCaption(int code);
