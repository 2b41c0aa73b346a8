# Common flags for every target of the project.
add_library(zsk_kozos INTERFACE)
target_compile_features(zsk_kozos INTERFACE cxx_std_20)
target_compile_options(zsk_kozos INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
target_compile_definitions(zsk_kozos INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS
  ZSK_VERZIO="${ZSK_VERZIO}")
if(ZSK_HORDOZHATO_EGESZ)
  target_compile_definitions(zsk_kozos INTERFACE ZSK_HORDOZHATO_EGESZ)
endif()
if(ZSK_WERROR)
  target_compile_options(zsk_kozos INTERFACE -Werror)
endif()
if(ZSK_SANITIZE)
  target_compile_options(zsk_kozos INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zsk_kozos INTERFACE -fsanitize=address,undefined)
endif()

# Precompiled Qt headers shared by the larger targets.
function(zsk_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QDate>
    <QtCore/QDateTime> <QtSql/QSqlDatabase> <QtSql/QSqlQuery> <QtSql/QSqlError>
    <QtSql/QSqlRecord> <vector> <optional> <functional>)
endfunction()
