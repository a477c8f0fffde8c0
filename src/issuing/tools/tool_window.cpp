/*
 * Shared pieces of the tool windows: the common frame with its title, the refusal of a field, and
 * the strict parsing of typed dates and times.
 */
#include "issuing/tools/tool_window.h"

#include "platform/ui/message_boxes.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

void IniciaJanelaFerramenta(QDialog *janela, const QString &titulo)
{
    janela->setWindowTitle(titulo);
    janela->setWindowFlags(janela->windowFlags() | Qt::FramelessWindowHint);
    auto *painel = new QLabel(titulo, janela);
    painel->setObjectName(QStringLiteral("pnlTitulo"));
    painel->setAlignment(Qt::AlignCenter);
    painel->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));
    // Becomes the window's own layout, so callers add to layout() and must not install another.
    auto *layout = new QVBoxLayout(janela);
    layout->addWidget(painel);
}

void RecusaCampo(QLineEdit *campo, const QString &mensagem)
{
    // The message comes first, as its box takes the focus while open.
    ShowMessage(mensagem);
    campo->setFocus(Qt::OtherFocusReason);
    campo->selectAll();
    // Again after the focus events, which may undo it.
    QTimer::singleShot(0, campo, [campo] { campo->selectAll(); });
}

QDate fDataDigitada(const QString &texto)
{
    // Impossible dates such as 31/02/2026 also come back invalid, so callers test isValid().
    return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
}

QTime fHoraDigitada(const QString &texto)
{
    return QTime::fromString(texto, QStringLiteral("HH:mm:ss"));
}
