// The sales report's logic without its window: the query of the NFC-e
// sales with their items from the filters (every value a parameter), the
// title texts, the texts of a sale's block and its running totals.
//
//   Relatorios::TFiltroVendas f;
//   f.status = u"CANCELADA"_s;
//   Relatorios::TConsulta c = Relatorios::ConsultaVendas(f, QDate::currentDate());
//   c.Aplicar(qryNFCE);  qryNFCE.Open();
//   Relatorios::TextosGrupoVenda(fonte)   // {"lbNrNFCE", " NR. NFCE: 001 - 000000042"}, ...
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class TZQuery;

namespace Report {
class TReportDataSource;
}

namespace Relatorios {

// The window's filters as typed; dates as the masked fields show them.
struct TFiltroVendas {
    QString codCliente;
    QString nomeCliente;
    QString iniGerada, fimGerada;
    QString iniEnviada, fimEnviada;
    QString status;
};

// A statement and its parameters.
struct TConsulta {
    QString sql;
    QList<QPair<QString, QVariant>> parametros;
    void Aplicar(TZQuery &q) const;
};

// Raises EConvertError for a customer code that is not a whole number or a
// partly filled date. Without any filter: the last 30 days before `hoje`.
TConsulta ConsultaVendas(const TFiltroVendas &filtro, const QDate &hoje);

// The customer search: customers of "MG" whose name or CPF/CNPJ holds the text.
TConsulta ConsultaClientes(const QString &texto);

// Object name and text, for the before-print handlers.
using TTextos = QList<QPair<QString, QString>>;

TTextos TitulosVendas(const TFiltroVendas &filtro);
// The block of the sale on the current row.
TTextos TextosGrupoVenda(const Report::TReportDataSource &venda);
// The item line of the current row ("0.0000").
TTextos TextosItemVenda(const Report::TReportDataSource &venda);

// The totals of the blocks printed ("500.000,00"). With no status chosen
// (`status` empty) they count what was sold: a sale deleted (EXCLUIDA), never
// sent (GERADA), cancelled or voided is listed but not added.
struct TTotaisVendas {
    QString status;
    double vTotalVendido = 0;
    double vTotalBaseICMS = 0;
    double vTotalICMS = 0;
    void Somar(const Report::TReportDataSource &venda);
    TTextos Textos() const;
    // Whether a sale of that status is added.
    bool Conta(const QString &situacao) const;
};

} // namespace Relatorios
