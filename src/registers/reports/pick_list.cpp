/*
 * Builds a hidden grid over a dataset of its own, fills it with copies of a query's rows on
 * request and reports the user's choice through callbacks. The constructor ties grid, dataset and
 * keys together once; Mostrar then serves each search, and Valor reads the row the user stands on.
 */
#include "registers/reports/pick_list.h"

#include "platform/db/z_query.h"
#include "platform/ui/control_events.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/grid/db_grid.h"

#include <QKeyEvent>

TListaEscolha::TListaEscolha(QWidget *janela, std::vector<std::pair<QString, QString>> colunas, int largura)
    : FJanela(janela), FColunas(std::move(colunas)), FLinhas(QStringLiteral("cdsLista")), FGrade(new TDBGrid(janela))
{
    FGrade->SetDataSet(&FLinhas);
    // The last field gets largura, the others 90: CODIGO, CGC and COMERC with 400 give 90, 90 and
    // 400.
    for (const auto &[campo, titulo] : FColunas)
        FGrade->AddColumn(campo, titulo, campo == FColunas.back().first ? largura : 90, true);
    FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrade->hide();
    OnDblClick(FGrade, [this] {
        if (OnDuploClique)
            OnDuploClique();
        else if (OnEscolha)
            OnEscolha();
    });
    OnKeyDown(FGrade, [this](QKeyEvent *e) {
        if (IsEnterKey(e) && OnEscolha)
            OnEscolha();
        else if (e->key() == Qt::Key_Escape && OnDesiste)
            OnDesiste();
        else
            return false;
        return true;
    });
    // A callback that moves the focus elsewhere thereby closes the list.
    SetOnExit(FGrade, [this] { FGrade->hide(); });
}

void TListaEscolha::Mostrar(TZQuery &q, QWidget *campo, int largura, int altura)
{
    // The rows are copied, so Valor does not depend on where the query stands later. Clearing the
    // definitions keeps a second call from adding the fields twice.
    FLinhas.Close();
    FLinhas.FieldDefs().Clear();
    for (const auto &c : FColunas)
        FLinhas.FieldDefs().Add(c.first, ftString, 200);
    FLinhas.CreateDataSet();
    for (q.First(); !q.Eof(); q.Next()) {
        FLinhas.Append();
        for (const auto &c : FColunas)
            FLinhas.FieldByName(c.first).SetAsString(q.FieldByName(c.first).AsString());
        FLinhas.Post();
    }
    FLinhas.First();
    const QPoint abaixo = campo->mapTo(FJanela, QPoint(0, campo->height()));
    FGrade->setGeometry(abaixo.x(), abaixo.y(), largura, altura);
    FGrade->Refresh();
    FGrade->show();
    FGrade->raise();
    FGrade->setFocus(Qt::OtherFocusReason);
}

QString TListaEscolha::Valor(const QString &campo) const
{
    // Covers a read before the first Mostrar and a search without rows.
    if (!FLinhas.Active() || FLinhas.IsEmpty())
        return {};
    return FLinhas.FieldByName(campo).AsString();
}

bool TListaEscolha::Visivel() const { return FGrade->isVisible(); }
