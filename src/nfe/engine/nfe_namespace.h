// The NF-e layout namespace, as every service message carries it on its
// root element.
//
//   g.wGrupo(QStringLiteral("consSitNFe ") + NFeNamespaceAttr() + QStringLiteral(" versao=\"4.00\""));
#pragma once

#include <QString>

// "http://www.portalfiscal.inf.br/nfe"
inline QString NFeNamespace() { return QStringLiteral("http://www.portalfiscal.inf.br/nfe"); }

// The default-namespace attribute: xmlns="http://www.portalfiscal.inf.br/nfe".
inline QString NFeNamespaceAttr() { return QStringLiteral("xmlns=\"") + NFeNamespace() + u'"'; }
