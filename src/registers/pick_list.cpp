/*
 * Keeps the rows in a data set of its own that the grid displays, and builds the grid once,
 * hidden. Focus drives the rest: Mostrar gives it to the grid, each way of choosing or cancelling
 * returns it to the field, and the grid's exit handler hides it.
 */
#include "registers/pick_list.h"

#include "platform/ui/control_events.h"
#include "platform/ui/enter_focus.h"
#include "platform/ui/grid/db_grid.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QKeyEvent>
#include <QLineEdit>

TListaEscolha::TListaEscolha(QWidget *janela, QLineEdit *campo,
                             const std::vector<std::pair<QString, QString>> &colunas, int altura)
    : janela_(janela), campo_(campo), altura_(altura), linhas_(QStringLiteral("cdsLista")),
      grade_(new TDBGrid(janela))
{
    for (const auto &[nome, titulo] : colunas)
        linhas_.FieldDefs().Add(nome, ftString, 250);
    linhas_.CreateDataSet();
    grade_->SetDataSet(&linhas_);
    for (size_t i = 0; i < colunas.size(); ++i)
        grade_->AddColumn(colunas[i].first, colunas[i].second, i == 0 ? 90 : 330, true);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->hide();
    // The handlers are looked up at the time of the click, so they may be set after construction.
    OnDblClick(grade_, [this] { Escolhe(onDuplo_ ? onDuplo_ : onEscolha_); });
    OnKeyDown(grade_, [this](QKeyEvent *e) {
        if (IsEnterKey(e))
            Escolhe(onEscolha_);
        else if (e->key() == Qt::Key_Escape)
            campo_->setFocus(Qt::OtherFocusReason);
        else
            return false;
        return true;
    });
    SetOnExit(grade_, [this] { grade_->hide(); });
}

bool TListaEscolha::Visivel() const { return grade_->isVisible(); }

void TListaEscolha::Mostrar(const std::vector<QStringList> &linhas)
{
    linhas_.EmptyDataSet();
    for (const QStringList &l : linhas) {
        linhas_.Append();
        // A row shorter than the columns leaves the rest unset, and surplus values are dropped.
        for (int i = 0; i < l.size() && i < linhas_.FieldCount(); ++i)
            linhas_.Fields(i).SetAsString(l[i]);
        linhas_.Post();
    }
    linhas_.First();
    const QWidget *ancora = ancora_ ? ancora_ : campo_;
    // Under the field, or over it where the window's bottom would cut it.
    const QPoint acima = ancora->mapTo(janela_, QPoint(0, 0));
    const int largura = std::min(std::max(ancora->width(), 440), janela_->width());
    const int altura = std::min(altura_, janela_->height());
    // In a window 600 high, a field at 500 that is 25 high would put a list of 160 at 525 to 685,
    // so it goes above, at 340.
    int y = acima.y() + ancora->height();
    if (y + altura > janela_->height())
        y = std::max(0, std::min(acima.y() - altura, janela_->height() - altura));
    grade_->setGeometry(std::clamp(acima.x(), 0, janela_->width() - largura), y, largura, altura);
    grade_->Refresh();
    grade_->show();
    grade_->raise();
    grade_->setFocus(Qt::OtherFocusReason);
}

void TListaEscolha::Escolhe(const std::function<void(const TClientDataSet &)> &handler)
{
    // Focus returns before the handler runs, so that the handler can move it elsewhere. With an
    // empty list no handler is called.
    campo_->setFocus(Qt::OtherFocusReason);
    if (!linhas_.IsEmpty() && handler)
        handler(linhas_);
}
