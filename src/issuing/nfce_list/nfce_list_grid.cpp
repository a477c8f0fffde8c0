/*
 * Fills a read-only table with the rows of a query and paints each cell in the colour of its row's
 * status. The column table kColunas drives the headers, the widths, the field each cell reads and
 * the index that Coluna looks up. Carregar writes the cell texts and, in step with them, one
 * record per row into linhas_. Atual and Posicionar then work from linhas_, so grid row i and
 * linhas_[i] must stay the same sale.
 */
#include "issuing/nfce_list/nfce_list_grid.h"

#include "fiscal/core/date_time.h"
#include "fiscal/core/number_format.h"
#include "fiscal/util/fis_util_date.h"
#include "issuing/nfce_list/nfce_list_rules.h"
#include "platform/db/z_query.h"
#include "platform/ui/regional_settings.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

struct TColunaNFCE {
    const char *campo;
    const char16_t *titulo;
    Qt::Alignment alinhamento;
    int largura;
    bool valor = false;  // money: two decimals
    // A time column: empty when the row has no date in this column.
    const char *dataDaHora = nullptr;
};
// An entry's position here is its column index in the grid, so moving an entry moves the column.
// STATUS_NF must remain among them, because the delegate finds a row's colour through that column.
const TColunaNFCE kColunas[] = {
    {"CODIGO", u"REG. NF", Qt::AlignRight, 60},
    {"DATA_NF", u"DATA GER.", Qt::AlignHCenter, 80},
    {"DEST_NOME", u"CLIENTE", Qt::AlignLeft, 200},
    {"SUBTOTAL", u"SUBTOTAL", Qt::AlignRight, 80, true},
    {"TOTAL", u"TOTAL", Qt::AlignRight, 80, true},
    {"STATUS_NF", u"STATUS NF", Qt::AlignHCenter, 100},
    {"NUMERO_NF", u"NUMERO NF", Qt::AlignLeft, 90},
    {"SERIE_NF", u"SERIE NF", Qt::AlignLeft, 70},
    {"DT_ENVIO", u"D. ENVIO", Qt::AlignLeft, 80},
    {"HORA_ENVIO", u"H. ENVIO", Qt::AlignLeft, 70, false, "DT_ENVIO"},
    {"CHAVE_NF", u"CHAVE NF", Qt::AlignLeft, 320},
    {"PROT_NF", u"PROTOCOLO NF", Qt::AlignLeft, 130},
};

// The zero date (30/12/1899) stands for no date, as a null does.
QString Data(const QVariant &v) { return FisUtil::FormatDateBrOrEmpty(FromQDate(v.toDate())); }

QString Texto(TZQuery &q, const TColunaNFCE &coluna, const TFormatSettings &fs)
{
    const TZField &f = q.FieldByName(QString::fromLatin1(coluna.campo));
    const QVariant &v = f.Value();
    // A null field gives an empty cell before any formatting, so a null amount stays blank and is
    // not written as a number.
    if (v.isNull())
        return QString();
    if (coluna.valor)
        return FormatFloat(QStringLiteral("0.00"), f.AsFloat(), fs);
    // HORA_ENVIO names DT_ENVIO here: when DT_ENVIO is null or 30/12/1899 the time is left blank,
    // even if the time field itself holds a value.
    if (coluna.dataDaHora && Data(q.FieldByName(QString::fromLatin1(coluna.dataDaHora)).Value()).isEmpty())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return Data(v);
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return f.AsString();
    }
}

// Paints a row in the colour of its status.
class TCorStatusDelegate : public QStyledItemDelegate {
public:
    explicit TCorStatusDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // The status is read from the STATUS_NF cell of the same row, so all cells of a row get
        // one colour whichever column is being painted.
        const QString status = indice.siblingAtColumn(TGradeNFCE::Coluna(QStringLiteral("STATUS_NF"))).data().toString();
        bool janela = false;
        const std::optional<TCorRGB> cor = CorStatusNFCE(status, &janela);
        if (!cor && !janela) {
            QStyledItemDelegate::paint(p, opcao, indice);
            return;
        }
        // cor is dereferenced only when janela is false; the return above has ruled out the case
        // where neither is set.
        const QColor fundo = janela ? opcao.palette.color(QPalette::Base) : QColor(cor->vermelho, cor->verde, cor->azul);
        p->save();
        p->fillRect(opcao.rect, fundo);
        p->setPen(opcao.palette.color(QPalette::Text));
        p->setFont(opcao.font);
        // Drawn by hand, so a column's own alignment shows only in rows that the base class
        // paints.
        p->drawText(opcao.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    indice.data().toString());
        if (opcao.state & QStyle::State_Selected) {
            p->setPen(QPen(opcao.palette.color(QPalette::Highlight), 2));
            // Each cell draws only its top and bottom edges; across the selected row these join
            // into two lines, with no bars between the columns.
            p->drawLine(opcao.rect.topLeft() + QPoint(0, 1), opcao.rect.topRight() + QPoint(0, 1));
            p->drawLine(opcao.rect.bottomLeft(), opcao.rect.bottomRight());
        }
        p->restore();
    }
};

} // namespace

TGradeNFCE::TGradeNFCE(QWidget *parent) : QTableWidget(0, int(std::size(kColunas)), parent)
{
    setObjectName(QStringLiteral("dbgListaNFCE"));
    QStringList titulos;
    for (const TColunaNFCE &c : kColunas)
        titulos << QString::fromUtf16(c.titulo);
    setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < int(std::size(kColunas)); ++i)
        setColumnWidth(i, kColunas[i].largura);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    // setItemDelegate does not take ownership; the delegate is deleted with the grid because the
    // grid is its parent.
    setItemDelegate(new TCorStatusDelegate(this));
}

int TGradeNFCE::Coluna(const QString &campo)
{
    for (int i = 0; i < int(std::size(kColunas)); ++i)
        if (campo == QLatin1String(kColunas[i].campo))
            return i;
    return -1;
}

void TGradeNFCE::Limpar()
{
    setRowCount(0);
    linhas_.clear();
}

void TGradeNFCE::Carregar(TZQuery &q, int manterCodigo)
{
    Limpar();
    const TFormatSettings fs = RegionalSettings();
    setRowCount(q.RecordCount());
    int linha = 0;
    for (q.First(); !q.Eof(); q.Next(), ++linha) {
        for (int c = 0; c < int(std::size(kColunas)); ++c) {
            auto *item = new QTableWidgetItem(Texto(q, kColunas[c], fs));
            item->setTextAlignment(kColunas[c].alinhamento | Qt::AlignVCenter);
            setItem(linha, c, item);
        }
        // The values follow the declaration order of TLinhaNFCE by position, and four neighbours
        // are strings, so a swap among them would compile unnoticed. CAM_XML and DEST_COD have no
        // grid column and are kept only here.
        linhas_.push_back({int(q.FieldByName(QStringLiteral("CODIGO")).AsInteger()),
                           q.FieldByName(QStringLiteral("STATUS_NF")).AsString(),
                           q.FieldByName(QStringLiteral("CHAVE_NF")).AsString(),
                           q.FieldByName(QStringLiteral("SERIE_NF")).AsString(),
                           q.FieldByName(QStringLiteral("CAM_XML")).AsString(),
                           int(q.FieldByName(QStringLiteral("NUMERO_NF")).AsInteger()),
                           int(q.FieldByName(QStringLiteral("DEST_COD")).AsInteger())});
    }
    // With manterCodigo 0, or a sale that is not in the result, the cursor goes to the first row;
    // an empty result leaves no current cell, and Atual then gives codigo 0.
    if (!(manterCodigo > 0 && Posicionar(manterCodigo)) && !linhas_.empty())
        setCurrentCell(0, 0);
}

TLinhaNFCE TGradeNFCE::Atual() const
{
    const int linha = currentRow();
    if (linha < 0 || linha >= int(linhas_.size()))
        return {};
    return linhas_[size_t(linha)];
}

bool TGradeNFCE::Posicionar(int codigo)
{
    for (size_t i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].codigo == codigo) {
            setCurrentCell(int(i), 0);
            return true;
        }
    return false;
}
