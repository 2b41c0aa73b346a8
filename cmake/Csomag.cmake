# The Debian package (cpack -G DEB, see scripts/package.sh): what `cmake --install`
# puts under /usr, with the dependencies that dpkg-shlibdeps finds in the programs
# and the parts of Qt and the fonts that the program loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zsebkassza)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_VENDOR ORBIVANTEX)
set(CPACK_PACKAGE_CONTACT "${ZSK_CSOMAG_KARBANTARTO}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "petty-cash book for small businesses in Hungary")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_DEBIAN_FILE_NAME zsebkassza_${PROJECT_VERSION}_amd64.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZSK_CSOMAG_KARBANTARTO}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.orbivantex.hu)
# The long description under the synopsis; CPack indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zsebkassza keeps the petty-cash book of one or more small businesses in
Hungary: cash receipts and expenses are recorded as numbered vouchers on
several cash desks, each in its own currency. It prints the vouchers, keeps
running and daily balances and a gap-free numbering per desk and year, closes
periods, prints the cash report and gives summaries and charts. Exchange rates
come from the central bank (MNB). The program speaks Hungarian.

Data lives in an embedded database on this computer, or on a PostgreSQL
server for several workstations.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the database drivers of
# Qt, Qt's own Hungarian texts, the fonts of the windows and of the printouts
# (TeX Gyre Pagella stands in for Palatino Linotype), and the trusted
# certificates with which the download helper checks the sites it reads.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, qt6-translations-l10n, fonts-dejavu-core, fonts-texgyre, ca-certificates")
# pg_dump and pg_restore back up and restore the companies of a PostgreSQL
# server; the desktop opens saved files, web pages and mail links.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql-client, xdg-utils")
include(CPack)
