// The updater's steps for one product, without a window: the version list
// downloaded, verified and compared with the kept one (LISTA.ZIP), the
// versions read, and the installation of the newest package (its program's
// running copies ended, the package downloaded, verified, checked, unpacked
// into a staging folder and moved into place). Each step writes its progress
// line through the log; a failure raises ERenova and leaves the folder as it
// was.
//
//   TAtualizacao a(pasta, "FISC_NF", LerAjustesRenova(pasta), TArquivador(LocalizaArquivador()), log);
//   if (a.CarregaLista()) historico = a.LeLista().historico;
//   a.AtualizaProduto();
#pragma once

#include "updater/ajustes_renova.h"
#include "updater/arquivador.h"
#include "updater/lista_versoes.h"

#include <QString>

#include <chrono>
#include <functional>

class TAtualizacao {
public:
    using TLog = std::function<void(const QString &)>;

    TAtualizacao(QString pasta, QString codigo, TAjustesRenova ajustes, TArquivador arquivador, TLog log);

    // Downloads the list archive into LISTA_TEMP.ZIP and takes it over as
    // LISTA.ZIP when there is none or its list text is newer (to the second)
    // than the kept one's; the kept list's text is then in the folder.
    // Returns whether a newer list was taken over.
    bool CarregaLista();

    // The list text in the folder: the code in upper case + ".TXT".
    QString ArquivoTexto() const;
    // Reads it (Windows-1252); raises ERenova when it cannot be opened.
    TListaVersoes LeLista() const;
    // The program file's modification time as YYYYMMDDHHMM; empty without one.
    QString VersaoAtual() const;
    // The version installed: the last one the updater installed (setting
    // VersaoInstalada), else VersaoAtual.
    QString VersaoInstalada() const;
    // Whether a package's version (YYYYMMDDHHMM) is newer than VersaoInstalada;
    // true when none is installed.
    bool MaisNovaQueInstalada(const QString &versao) const;
    // The version of the list's newest package; raises ERenova when the list
    // names none, a name is refused (NomePacoteValido) or the newest one
    // carries no version.
    static QString VersaoRecente(const TListaVersoes &lista, const QString &codigo);

    // Ends the program's running copies, then installs the newest package of
    // the list; raises ERenova when a name is refused, its version is not
    // newer than VersaoInstalada, the package fails its download, its
    // signature, its SHA-256 in the list or its checks, or a file cannot be
    // put in place. The version installed is recorded.
    void AtualizaProduto();

private:
    // Unpacks the list text alone from the archive into the folder `para`; returns its path.
    QString ExtraiTexto(const QString &arquivo, const QString &para) const;

    QString pasta_;
    QString codigo_;
    TAjustesRenova ajustes_;
    TArquivador arquivador_;
    TLog log_;
    std::chrono::milliseconds espera_{std::chrono::seconds(5)}; // before running copies are ended by force
};
