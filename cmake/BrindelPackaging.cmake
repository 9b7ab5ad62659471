# What `cmake --install` puts in place beside the two programs and their man pages (those are
# installed from app/ and cli/), and the Debian package that `cpack -G DEB` builds from it.
#
# For a package, configure with -DCMAKE_INSTALL_PREFIX=/usr: the package installs under the
# prefix the programs were built for, so the window program finds its installed help page.

# The day this version was released, for the release entry of the AppStream metainfo.
set(BRINDEL_RELEASE_DATE "2026-12-17")

set(_brindel_packaging ${PROJECT_SOURCE_DIR}/packaging)

# The Czech help page, opened by "Nápověda" when no help host is configured.
install(FILES ${PROJECT_SOURCE_DIR}/docs/napoveda.html DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(BRINDEL_BUILD_APP)
    install(FILES ${_brindel_packaging}/brindel.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

    configure_file(${_brindel_packaging}/cz.brindel.Brindel.metainfo.xml.in
                   ${PROJECT_BINARY_DIR}/packaging/cz.brindel.Brindel.metainfo.xml @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/packaging/cz.brindel.Brindel.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # The icon in the hicolor theme: the drawing itself and the sizes rendered from it.
    set(_brindel_icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${_brindel_packaging}/icons/brindel.svg DESTINATION ${_brindel_icons}/scalable/apps)
    foreach(size IN ITEMS 16 22 24 32 48 64 128 256)
        install(FILES ${_brindel_packaging}/icons/brindel-${size}.png
                DESTINATION ${_brindel_icons}/${size}x${size}/apps RENAME brindel.png)
    endforeach()
endif()

if(BRINDEL_BUILD_CLI)
    install(FILES ${_brindel_packaging}/brindel-convert.bash-completion
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME brindel-convert)
endif()

# The Debian package brindel_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindel)
set(CPACK_PACKAGE_VENDOR "The Brindel developers")
set(CPACK_PACKAGE_CONTACT "The Brindel developers")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert Czech and Slovak text between code pages")
# The body of the description; CPack puts the summary above it and indents it for Debian.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[Brindel rewrites the Czech and Slovak accented letters of text and files
between the code pages Czech computing has used: Windows-1250, code page 852
(Latin II), ISO 8859-2, Kamenický (KEYBCS2), KOI8-CS, Mac Central European
and UTF-8, plus a 7-bit ASCII target that drops the diacritics. Every other
byte passes unchanged.

The window program brindel converts a text window, a file, or every file of
a directory in place with .bak backups, guesses a file's code page, keeps
dBase (.DBF) headers intact and prints. The command-line tool
brindel-convert does the same in scripts and pipelines, with plain messages
and a meaningful exit status.]=])
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Brindel developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The completion needs bash-completion to be loaded; the programs run without it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
if(BRINDEL_HELP_HOST)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${BRINDEL_HELP_HOST}/brindel/")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)

# Checks of what is installed: the completion and the help page against the program, and the
# desktop entry and metainfo by their validators. A validator that is not installed makes its
# test skip (scripts/install-deps.sh installs both).
if(BRINDEL_BUILD_TESTS)
    set(_brindel_package_tests ${PROJECT_SOURCE_DIR}/tests/packaging)
    set(_brindel_convert_binary "")
    if(BRINDEL_BUILD_CLI)
        set(_brindel_convert_binary $<TARGET_FILE:brindel-convert>)
        add_test(NAME packaging_completion
                 COMMAND bash ${_brindel_package_tests}/test_completion.sh
                         ${_brindel_packaging}/brindel-convert.bash-completion
                         ${_brindel_convert_binary})
    endif()
    add_test(NAME packaging_help_page
             COMMAND bash ${_brindel_package_tests}/test_help_page.sh
                     ${PROJECT_SOURCE_DIR}/docs/napoveda.html ${_brindel_convert_binary})

    if(BRINDEL_BUILD_APP)
        find_program(BRINDEL_DESKTOP_FILE_VALIDATE desktop-file-validate)
        find_program(BRINDEL_APPSTREAMCLI appstreamcli)
        if(BRINDEL_DESKTOP_FILE_VALIDATE)
            add_test(NAME packaging_desktop_entry
                     COMMAND ${BRINDEL_DESKTOP_FILE_VALIDATE} ${_brindel_packaging}/brindel.desktop)
        else()
            add_test(NAME packaging_desktop_entry
                     COMMAND sh -c "echo 'desktop-file-validate is not installed'; exit 77")
            set_tests_properties(packaging_desktop_entry PROPERTIES SKIP_RETURN_CODE 77)
        endif()
        if(BRINDEL_APPSTREAMCLI)
            add_test(NAME packaging_metainfo
                     COMMAND ${BRINDEL_APPSTREAMCLI} validate --no-net
                             ${PROJECT_BINARY_DIR}/packaging/cz.brindel.Brindel.metainfo.xml)
        else()
            add_test(NAME packaging_metainfo
                     COMMAND sh -c "echo 'appstreamcli is not installed'; exit 77")
            set_tests_properties(packaging_metainfo PROPERTIES SKIP_RETURN_CODE 77)
        endif()
    endif()
endif()
