// fListarArquivos: the entries of a folder that match file masks, as the
// imports list their XML files; fCaminhoReal: a path typed in any letter
// case, as the file system holds it. Several masks are separated by ";"
// and searched in the order written; letter case is ignored; each mask's
// entries come in name order.
//
//   QStringList lista;
//   fListarArquivos("/compras/*.XML", lista, true, false, false);   // 2
//   lista;                      // {"/compras/a.xml", "/compras/b.XML"}
//   fCaminhoReal("/HOME/LOJA/XML/");   // "/home/loja/xml/"
#pragma once

#include <QString>
#include <QStringList>

// Adds the entries that match to Lista and returns how many it added.
// A folder is left out unless IncluirDiretorios, "." and ".." unless
// IncluirPontos; with IncluirCaminho an entry is the mask's folder part
// followed by the name, else the name alone.
int fListarArquivos(const QString &Mascara, QStringList &Lista, bool IncluirCaminho, bool IncluirDiretorios,
                    bool IncluirPontos);

// Each part of the path as it exists, else the first entry of the folder (in
// name order) with that name in any letter case; from the first part that
// no entry matches the rest stays as written. A final "/" is kept.
QString fCaminhoReal(const QString &Caminho);
