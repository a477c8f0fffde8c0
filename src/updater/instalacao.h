// Putting an unpacked package in place: the staging folder is checked to hold
// only plain files and folders, then each file is moved to the same place
// under the program folder, replacing the file there. When a move fails, the
// files already moved go back to the staging folder, the replaced ones are
// restored and the folders it made are removed, so the program folder is
// either wholly updated or as it was.
//
//   ConfereArvore(staging);                            // raises on a link, a device, ...
//   MoveParaPasta(staging, "/opt/vnfiscor", reserva);  // raises ERenova, nothing changed
#pragma once

#include <QString>

// Raises ERenova when the folder holds anything but plain files and folders.
void ConfereArvore(const QString &pasta);

// `reserva`: an empty folder on the same file system that keeps the replaced files until the end.
void MoveParaPasta(const QString &origem, const QString &destino, const QString &reserva);
