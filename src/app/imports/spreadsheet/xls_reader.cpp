// ".xls" workbooks (BIFF) through FreeXL.
#include "app/imports/spreadsheet/sheet_reader.h"

#include "fiscal/core/fis_consts.h"
#include "fiscal/core/number_format.h"

#include <QFile>

#include <freexl.h>

namespace {

[[noreturn]] void Falha(const QString &arquivo, int codigo)
{
    throw EPlanilhaError(
        QStringLiteral("Não foi possível ler a planilha %1 (FreeXL %2)").arg(arquivo).arg(codigo).toStdString());
}

QString Texto(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return FloatToStr(v.value.double_value, FormatSettings);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(v.value.text_value);
    default:
        return QString();
    }
}

} // namespace

TPlanilha LerXls(const QString &arquivo)
{
    const void *xls = nullptr;
    const QByteArray caminho = QFile::encodeName(arquivo);
    int rc = freexl_open(caminho.constData(), &xls);
    if (rc != FREEXL_OK) {
        if (xls)
            freexl_close(xls);
        Falha(arquivo, rc);
    }
    struct Fecha {
        const void *h;
        ~Fecha() { freexl_close(h); }
    } fecha{xls};

    rc = freexl_select_active_worksheet(xls, 0);
    if (rc != FREEXL_OK)
        Falha(arquivo, rc);
    unsigned int linhas = 0;
    unsigned short colunas = 0;
    rc = freexl_worksheet_dimensions(xls, &linhas, &colunas);
    if (rc != FREEXL_OK)
        Falha(arquivo, rc);

    // The used range: up to the last cell that holds a value.
    TPlanilha p;
    for (unsigned int l = 0; l < linhas; ++l)
        for (unsigned short c = 0; c < colunas; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(xls, l, c, &v) != FREEXL_OK || v.type == FREEXL_CELL_NULL)
                continue;
            if (!p.SetCelula(int(l) + 1, int(c) + 1, Texto(v)))
                throw EPlanilhaError(QStringLiteral("Não foi possível ler a planilha %1: mais de %2 células")
                                         .arg(arquivo)
                                         .arg(TPlanilha::kMaxCelulas)
                                         .toStdString());
        }
    return p;
}
