// Test support: the texts of a window that do not show whole. Every visible
// label, button, check box, radio button and group title whose text is
// wider than the room its control gives it, every combo box too narrow for
// one of its lines, and every edit too narrow for its longest value: a
// masked one, or one limited to 20 characters (60 when it takes digits only
// or has a fixed width), the limit in digits; a read-only edit too narrow
// for the value it shows. A label, button or group title that its panels
// clip (a panel lower than the window's bottom, say) is named too, and so
// are a grid or pick list that its window cuts, a masked edit that shows
// its mask's blank character, an edit that shows the end of a text too long
// for it instead of its start, a page that scrolls sideways, and a grid column of a number field shown
// without its display format ("2,5" for "2,50").
//
//   const QStringList cortados = TextFit::TextosCortados(janela);
//   EXPECT_TRUE(cortados.isEmpty()) << cortados.join('\n').toStdString();
#pragma once

#include <algorithm>

#include "platform/dataset/client_data_set.h"
#include "platform/ui/grid/db_grid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QStringList>
#include <QTextDocument>
#include <QValidator>

namespace TextFit {

// The room a line edit leaves its text: the frame and Qt's text margins.
constexpr int kMargemEdit = 2 * 2 + 2 * 2 + 2;
// What a push button's frame takes of its width before the text is cut.
constexpr int kMargemBotao = 2 * 2 + 2;
// A group title's indent and the frame's room at the right.
constexpr int kMargemGrupo = 2 * 8;
// What a combo box's label leaves of its text field (one pixel each side).
constexpr int kMargemLista = 2;

inline QString Nome(const QWidget &w, const QString &texto)
{
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w.metaObject()->className()),
             w.objectName().isEmpty() ? QStringLiteral("(sem nome)") : w.objectName(), texto);
}

// The longest value a mask lets in, digits as "0" and letters as "W".
inline QString MaiorValorDaMascara(const QString &mascara)
{
    QString m = mascara.section(u';', 0, 0);
    QString r;
    bool literal = false;
    for (const QChar c : m) {
        if (literal) {
            r += c;
            literal = false;
        } else if (c == u'\\') {
            literal = true;
        } else if (QStringLiteral("90#Dd").contains(c)) {
            r += u'0';
        } else if (QStringLiteral("AaNnXxHhBb").contains(c)) {
            r += u'W';
        } else if (!QStringLiteral("<>!{}[]").contains(c)) {
            r += c;
        }
    }
    return r;
}

// Whether the edit's validator lets digits in and nothing else.
inline bool SoDigitos(const QLineEdit &e)
{
    if (!e.validator())
        return false;
    QString t = QStringLiteral("A");
    int pos = 1;
    return e.validator()->validate(t, pos) == QValidator::Invalid || !t.contains(u'A');
}

inline bool Mostrado(const QWidget *w, const QWidget &raiz)
{
    return w->isVisibleTo(&raiz) && w->width() > 0;
}

// The part of the control that its parents up to `raiz` leave in sight, in
// the control's own coordinates; a scrolled page clips nothing (it scrolls).
inline QRect PartePorMostrar(const QWidget &w, const QWidget &raiz)
{
    QRect r = w.rect();
    QPoint origem;
    for (const QWidget *p = &w; p != &raiz && p->parentWidget(); p = p->parentWidget()) {
        const QWidget *pai = p->parentWidget();
        if (pai->parentWidget() && qobject_cast<const QAbstractScrollArea *>(pai->parentWidget()))
            break;
        origem += p->pos();
        r &= pai->rect().translated(-origem);
    }
    return r;
}

// Whether the control's text line, as wide as `largura` at its alignment, is clipped by its parents.
inline bool CortadoPeloPainel(const QWidget &w, const QWidget &raiz, int largura, Qt::Alignment alinhamento)
{
    const QSize texto(std::min(largura, w.width()), std::min(w.fontMetrics().height(), w.height()));
    const QRect linha = QStyle::alignedRect(w.layoutDirection(), alinhamento, texto, w.rect());
    return !PartePorMostrar(w, raiz).contains(linha);
}

inline QStringList TextosCortados(QWidget &raiz)
{
    QStringList r;
    const auto falta = [&r](const QWidget &w, const QString &texto, int precisa, int tem) {
        if (precisa > tem)
            r << Nome(w, texto) + QStringLiteral(": %1 px de %2").arg(tem).arg(precisa);
    };
    for (QLabel *l : raiz.findChildren<QLabel *>()) {
        const QString t = l->text();
        if (!Mostrado(l, raiz) || t.trimmed().isEmpty() || l->pixmap().cacheKey() != 0)
            continue;
        if (l->wordWrap() || Qt::mightBeRichText(t))
            falta(*l, t, l->heightForWidth(l->width()), l->height());
        else
            falta(*l, t, l->fontMetrics().horizontalAdvance(t) + 2 * (l->frameWidth() + l->margin()), l->width());
    }
    for (QAbstractButton *b : raiz.findChildren<QAbstractButton *>()) {
        const QString t = QString(b->text()).remove(u'&');
        if (!Mostrado(b, raiz) || t.trimmed().isEmpty())
            continue;
        const int texto = b->fontMetrics().horizontalAdvance(t);
        const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = t;
            const QStyle::SubElement e = qobject_cast<QCheckBox *>(b) ? QStyle::SE_CheckBoxContents
                                                                       : QStyle::SE_RadioButtonContents;
            falta(*b, t, texto + icone, b->style()->subElementRect(e, &opt, b).width());
        } else if (b->inherits("QPushButton") || b->inherits("QToolButton")) {
            falta(*b, t, texto + icone + kMargemBotao, b->width());
        }
    }
    for (QGroupBox *g : raiz.findChildren<QGroupBox *>()) {
        if (Mostrado(g, raiz) && !g->title().trimmed().isEmpty())
            falta(*g, g->title(), g->fontMetrics().horizontalAdvance(g->title()) + kMargemGrupo, g->width());
    }
    // Whole in its own room, but out of its panel's.
    const auto foraDoPainel = [&r, &raiz](const QWidget &w, const QString &texto, Qt::Alignment alinhamento) {
        if (Mostrado(&w, raiz) && !texto.trimmed().isEmpty() &&
            CortadoPeloPainel(w, raiz, w.fontMetrics().horizontalAdvance(texto), alinhamento))
            r << Nome(w, texto) + QStringLiteral(": fora do painel");
    };
    for (QLabel *l : raiz.findChildren<QLabel *>())
        if (l->pixmap().cacheKey() == 0 && !l->wordWrap() && !Qt::mightBeRichText(l->text()))
            foraDoPainel(*l, l->text(), l->alignment());
    for (QAbstractButton *b : raiz.findChildren<QAbstractButton *>())
        foraDoPainel(*b, QString(b->text()).remove(u'&'), Qt::AlignCenter);
    for (QGroupBox *g : raiz.findChildren<QGroupBox *>())
        foraDoPainel(*g, g->title(), Qt::AlignLeft | Qt::AlignTop);
    for (QLineEdit *e : raiz.findChildren<QLineEdit *>()) {
        if (!Mostrado(e, raiz) || !e->hasFrame())
            continue;
        QString maior;
        if (!e->inputMask().isEmpty())
            maior = MaiorValorDaMascara(e->inputMask());
        else if (e->maxLength() <= 20 || ((SoDigitos(*e) || e->minimumWidth() == e->maximumWidth()) &&
                                          e->maxLength() <= 60))
            maior = QString(e->maxLength(), u'0');
        if (!maior.isEmpty())
            falta(*e, maior, e->fontMetrics().horizontalAdvance(maior) + kMargemEdit, e->width());
        else if (e->isReadOnly() && e->echoMode() == QLineEdit::Normal && !e->text().trimmed().isEmpty())
            falta(*e, e->text(), e->fontMetrics().horizontalAdvance(e->text()) + kMargemEdit, e->width());
    }
    // A text the window put into an edit too narrow for it shows from its start.
    for (QLineEdit *e : raiz.findChildren<QLineEdit *>()) {
        if (Mostrado(e, raiz) && !e->isReadOnly() && !e->hasFocus() && !e->isModified() && e->inputMask().isEmpty() &&
            e->echoMode() == QLineEdit::Normal && e->cursorPosition() != 0 &&
            e->fontMetrics().horizontalAdvance(e->text()) + kMargemEdit > e->width())
            r << Nome(*e, e->text()) + QStringLiteral(": mostra o fim do texto");
    }
    // A masked edit shows its blanks as blanks ("(11)33335555", not "(11)33335555_").
    for (QLineEdit *e : raiz.findChildren<QLineEdit *>()) {
        const QString branco = e->inputMask().section(u';', 1, 1);
        if (Mostrado(e, raiz) && !branco.isEmpty() && branco != QStringLiteral(" ") &&
            e->displayText().contains(branco))
            r << Nome(*e, e->displayText()) + QStringLiteral(": mostra o branco da máscara");
    }
    // A grid or a pick list whole inside the room its window gives it.
    for (QAbstractItemView *v : raiz.findChildren<QAbstractItemView *>()) {
        if (Mostrado(v, raiz) && v->parentWidget() && !qobject_cast<const QAbstractItemView *>(v->parentWidget()) &&
            !v->parentWidget()->inherits("QComboBoxPrivateContainer") && PartePorMostrar(*v, raiz) != v->rect())
            r << Nome(*v, QString()) + QStringLiteral(": fora da janela");
    }
    // A number field's column shows the number in its display format.
    for (QTableView *t : raiz.findChildren<QTableView *>()) {
        const TDBGrid *g = dynamic_cast<const TDBGrid *>(t);   // TDBGrid has no meta-object of its own
        if (!g || !Mostrado(g, raiz) || !g->DataSet() || !g->DataSet()->Active())
            continue;
        for (int i = 0; i < g->ColumnCount(); ++i) {
            const TColumn &c = g->Column(i);
            const TField *f = g->DataSet()->FindField(c.FieldName);
            if (f && (f->DataType() == ftFloat || f->DataType() == ftCurrency) && c.DisplayFormat.isEmpty())
                r << Nome(*g, c.FieldName) + QStringLiteral(": número sem formato");
        }
    }
    // A page scrolls up and down, never sideways: its content fits the width.
    for (QScrollArea *a : raiz.findChildren<QScrollArea *>()) {
        if (Mostrado(a, raiz) && a->widget() && a->horizontalScrollBar()->isVisible())
            r << Nome(*a, QString()) + QStringLiteral(": rola para o lado (%1 px de %2)")
                                           .arg(a->viewport()->width())
                                           .arg(a->widget()->minimumSizeHint().width());
    }
    // A combo box shows any of its lines once chosen: each must fit its text field.
    for (QComboBox *c : raiz.findChildren<QComboBox *>()) {
        if (!Mostrado(c, raiz))
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        const int campo =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        for (int i = 0; i < c->count(); ++i) {
            const QString t = c->itemText(i);
            if (t.trimmed().isEmpty())
                continue;
            const int icone = c->itemIcon(i).isNull() ? 0 : c->iconSize().width() + 4;
            falta(*c, t, c->fontMetrics().horizontalAdvance(t) + icone + kMargemLista, campo);
        }
    }
    return r;
}

// The same over every page of the window's tab widgets, each shown in turn.
inline QStringList TextosCortadosEmTodasAsPaginas(QWidget &raiz)
{
    QStringList r = TextosCortados(raiz);
    for (QTabWidget *abas : raiz.findChildren<QTabWidget *>()) {
        const int atual = abas->currentIndex();
        for (int i = 0; i < abas->count(); ++i) {
            abas->setCurrentIndex(i);
            QApplication::processEvents();
            r << TextosCortados(raiz);
        }
        abas->setCurrentIndex(atual);
    }
    r.removeDuplicates();
    return r;
}

} // namespace TextFit
