# The Debian package: what "cmake --install" puts under the prefix, and how
# CPack turns it into a .deb (scripts/pacote.sh).

set(pacote_fontes ${PROJECT_SOURCE_DIR}/packaging)
set(pacote_gerados ${PROJECT_BINARY_DIR}/packaging)
set(pacote_mantenedor "Mantenedores do siope-gerador <maintainers@users.noreply.c-seed-fca3f130.example>")
set(pacote_revisao 1)
set(pacote_doc ${CMAKE_INSTALL_DATADIR}/doc/siope-gerador)

# The package's date (changelog, manual): the commit's, so that two builds
# of one commit give the same files; without git, the build's.
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE pacote_epoca OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE r ERROR_QUIET)
endif()
if(NOT pacote_epoca MATCHES "^[0-9]+$")
  string(TIMESTAMP pacote_epoca "%s" UTC)
endif()
set(epoca_antes "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${pacote_epoca})
string(TIMESTAMP pacote_dia "%Y-%m-%d" UTC)
string(TIMESTAMP pacote_data_debian "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${epoca_antes}")

install(TARGETS siope-gerador RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pacote_fontes}/siope-gerador.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pacote_fontes}/siope-gerador.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${pacote_fontes}/copyright DESTINATION ${pacote_doc})
install(FILES ${pacote_fontes}/siope-gerador.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME siope-gerador)

# The manual page and the bash completion, from the built program's help.
add_custom_command(
  OUTPUT ${pacote_gerados}/siope-gerador.1.gz ${pacote_gerados}/siope-gerador.bash
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pacote_gerados}
  COMMAND ${pacote_fontes}/gerar-da-ajuda.sh $<TARGET_FILE:siope-gerador> ${PROJECT_VERSION} ${pacote_dia}
          ${pacote_gerados}/siope-gerador.1.gz ${pacote_gerados}/siope-gerador.bash
  DEPENDS siope-gerador ${pacote_fontes}/gerar-da-ajuda.sh
  COMMENT "Manual e completação do bash a partir da ajuda do programa")

# The Debian changelog, compressed as Debian wants (no name, no time stamp).
set(VERSAO_PACOTE ${PROJECT_VERSION}-${pacote_revisao})
set(MANTENEDOR ${pacote_mantenedor})
set(DATA_PACOTE ${pacote_data_debian})
configure_file(${pacote_fontes}/changelog.in ${pacote_gerados}/changelog.Debian @ONLY)
add_custom_command(
  OUTPUT ${pacote_gerados}/changelog.Debian.gz
  COMMAND gzip -9nc ${pacote_gerados}/changelog.Debian > ${pacote_gerados}/changelog.Debian.gz
  DEPENDS ${pacote_gerados}/changelog.Debian)

add_custom_target(siope_pacote_arquivos ALL
  DEPENDS ${pacote_gerados}/siope-gerador.1.gz ${pacote_gerados}/siope-gerador.bash
          ${pacote_gerados}/changelog.Debian.gz)
install(FILES ${pacote_gerados}/siope-gerador.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pacote_gerados}/siope-gerador.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME siope-gerador)
install(FILES ${pacote_gerados}/changelog.Debian.gz DESTINATION ${pacote_doc})

# scripts/pacote.sh builds what the package holds; installing must not
# build the tests and benchmarks too.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME siope-gerador)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT ${pacote_mantenedor})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gerador do arquivo de importação do SIOPE")
set(CPACK_PACKAGE_DESCRIPTION
  "Módulo da suíte de contabilidade pública municipal que gera o arquivo que o
aplicativo do SIOPE (Sistema de Informações sobre Orçamentos Públicos em
Educação) importa: a receita e a despesa com educação do município num
bimestre, cada valor na linha e no código do SIOPE. Lê as bases Firebird da
suíte; abre o módulo desktop sem comando, ou trabalha no terminal com um
comando (gerar, verificar, amostra, ...).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${pacote_revisao})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries it links (Qt 6, the Firebird client) from dpkg-shlibdeps;
# then what it loads without linking: the embedded engine that opens local
# databases, Qt's Portuguese texts, and the fonts of the reports.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-translations-l10n, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
