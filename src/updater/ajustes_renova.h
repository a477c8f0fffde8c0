// The updater's folder and its settings file vnRenova.ini there, section
// ATUALIZACAO: `Servidor` (the update server's base address, https only),
// `ArquivoCA` (a PEM file of CAs trusted besides the system's), `ChavePublica`
// (the PEM file of the Ed25519 key that signs the archives, default
// "vnRenova.pem"), `TempoLimite` (seconds without data before a download
// fails, default 30), `TempoTotal` (seconds a whole download may take,
// default 600) and `VersaoInstalada` (the version of the last package
// installed, YYYYMMDDHHMM, written by the updater). Relative file names are
// in the updater's folder; a key left empty has its default.
//
//   TAjustesRenova a = LerAjustesRenova(PastaDoAtualizador());
//   a.servidor;        // "https://atualiza.exemplo.com.br"
#pragma once

#include <QString>

// VNFISCOR_HOME when set, else the executable's folder; no "/" at its end.
QString PastaDoAtualizador();

struct TAjustesRenova {
    QString servidor; // without "/" at its end
    QString arquivoCA; // absolute; empty: the system's CAs alone
    QString chavePublica; // absolute
    int tempoLimite = 30; // seconds
    int tempoTotal = 600; // seconds
    QString versaoInstalada; // empty: none installed by the updater yet
};

// The settings file of the folder: "<pasta>/vnRenova.ini".
QString ArquivoAjustesRenova(const QString &pasta);
// Reads the folder's settings file; a missing file gives the defaults.
TAjustesRenova LerAjustesRenova(const QString &pasta);
// Records the version just installed in the folder's settings file.
void GravaVersaoInstalada(const QString &pasta, const QString &versao);
