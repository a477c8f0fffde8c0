// The checks of a Sintegra generation before anything is read: the
// responsible named, both dates readable (dd/MM/yyyy), in order and not
// after today. The first failure gives the message, its title and the
// control that takes the focus.
//
//   TDateTime ini, fim;
//   auto falha = ChecarPedidoSintegra(u"FIS"_s, u"01/07/2008"_s, u"31/07/2008"_s, Date(), ini, fim);
//   // no failure; ini and fim hold the two days
#pragma once

#include "fiscal/core/date_time.h"

#include <QString>

#include <optional>

struct TFalhaPedido {
    enum TFoco { fcResponsavel, fcDataInicial, fcDataFinal };
    QString mensagem;
    QString titulo;
    TFoco foco;
};

std::optional<TFalhaPedido> ChecarPedidoSintegra(const QString &responsavel, const QString &dataInicial,
                                                 const QString &dataFinal, TDateTime hoje, TDateTime &ini,
                                                 TDateTime &fim);
