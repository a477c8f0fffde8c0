// fListarArquivos: the entries of a folder that match file masks, as the
// purchase import lists its XML files. Several masks are separated by ";"
// and searched in the order written; letter case is ignored; each mask's
// entries come in name order.
//
//   QStringList lista;
//   fListarArquivos("/compras/*.XML", lista, true, false, false);   // 2
//   lista;                      // {"/compras/a.xml", "/compras/b.XML"}
#pragma once

#include <QString>
#include <QStringList>

// Adds the entries that match to Lista and returns how many it added.
// A folder is left out unless IncluirDiretorios, "." and ".." unless
// IncluirPontos; with IncluirCaminho an entry is the mask's folder part
// followed by the name, else the name alone.
int fListarArquivos(const QString &Mascara, QStringList &Lista, bool IncluirCaminho, bool IncluirDiretorios,
                    bool IncluirPontos);
