// Spanish texts of the error codes a file operation meets.
#include "common/syserror.h"

#include <cerrno>

namespace atacor {

std::string SystemErrorText(int code) {
  switch (code) {
    case EACCES:
    case EPERM: return "Permiso denegado";
    case ENOENT: return "No existe el archivo o el directorio";
    case ENOTDIR: return "Una parte del nombre no es un directorio";
    case EISDIR: return "Es un directorio";
    case EEXIST: return "El archivo ya existe";
    case ENOSPC: return "No queda espacio en el dispositivo";
    case EFBIG: return "El archivo es demasiado grande";
#ifdef EDQUOT
    case EDQUOT: return "Se ha excedido la cuota de disco";
#endif
    case EROFS: return "El sistema de archivos es de s\xF3lo lectura";
    case ENAMETOOLONG: return "El nombre del archivo es demasiado largo";
    case EMFILE:
    case ENFILE: return "Demasiados archivos abiertos";
    case EIO: return "Error de entrada o salida";
    case EBUSY: return "El dispositivo o recurso est\xE1 ocupado";
    case EXDEV: return "El archivo est\xE1 en otro dispositivo";
    case EINVAL: return "Argumento inv\xE1lido";
    case ENOMEM: return "No hay memoria suficiente";
#ifdef ELOOP
    case ELOOP: return "Demasiados niveles de enlaces simb\xF3licos";
#endif
    default: return "error del sistema " + std::to_string(code);
  }
}

}  // namespace atacor
