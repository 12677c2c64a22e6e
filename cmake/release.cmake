# What players and pack authors download, and the checks that let them
# trust it: the checksum list, the release folder (tools/release.sh), a
# second build that must give the same bytes, and every installer signed
# with a throwaway certificate and checked.

set(SIGNING_DIR ${CMAKE_BINARY_DIR}/signing)
set(SIGNED_DIR ${CMAKE_BINARY_DIR}/signed)
set(SIGNED_INSTALLER ${SIGNED_DIR}/${DEFAULT_PACK}/installer.exe)
set(HOST_PACKCHECK ${CMAKE_BINARY_DIR}/host/packcheck)

# build/installers.sha256, after every pack's installer.
set(INSTALLER_CHECKSUMS ${CMAKE_BINARY_DIR}/installers.sha256)
add_custom_target(installer_checksums ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/installer_checksums.py ${INSTALLER_CHECKSUMS}
    ${CMAKE_BINARY_DIR}/bin ${PACK_INSTALLERS}
  BYPRODUCTS ${INSTALLER_CHECKSUMS}
  COMMENT "Checksums of the installers (installers.sha256)")
add_dependencies(installer_checksums ${PACK_TARGETS})
add_dependencies(installers installer_checksums)

# build/release: the pack kit for Windows (a zip) and Linux (a .deb), every
# installer and SHA256SUMS.
set(RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
add_custom_target(release COMMAND bash ${CMAKE_SOURCE_DIR}/tools/release.sh ${CMAKE_BINARY_DIR}
  COMMENT "The release (build/release)")
add_dependencies(release installer_checksums packmaker packcheck host_build)

# The kit's commands as an author types them: --version, --help, --template.
add_test(NAME kit.commands COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/release/kit_commands_test.py
  ${CMAKE_BINARY_DIR}/host/packmaker ${CMAKE_BINARY_DIR}/host/packcheck ${PROJECT_VERSION}
  ${CMAKE_SOURCE_DIR}/docs/pack-kit-template.png)
set_tests_properties(kit.commands PROPERTIES TIMEOUT 120)
# The release made as its command makes it, then what an author receives
# tried as they would: the .deb unpacked and installed in scratch roots
# away from the build, lintian, the checksums; the zip unpacked into a
# folder with Cyrillic letters in its name and its packmaker.exe run there
# under Wine, against the Linux packmaker.
add_test(NAME release.make COMMAND bash ${CMAKE_SOURCE_DIR}/tools/release.sh ${CMAKE_BINARY_DIR})
set_tests_properties(release.make PROPERTIES FIXTURES_SETUP kit_release TIMEOUT 300)
add_test(NAME release.contents COMMAND ${CMAKE_SOURCE_DIR}/tests/release/release_contents_test.sh ${RELEASE_DIR}
  ${PROJECT_VERSION})
set_tests_properties(release.contents PROPERTIES FIXTURES_REQUIRED kit_release TIMEOUT 600)
add_test(NAME release.kit_linux COMMAND ${CMAKE_SOURCE_DIR}/tests/release/kit_linux_test.sh ${RELEASE_DIR}
  ${PROJECT_VERSION})
set_tests_properties(release.kit_linux PROPERTIES FIXTURES_REQUIRED kit_release TIMEOUT 600)
add_test(NAME release.kit_windows COMMAND ${CMAKE_SOURCE_DIR}/tests/release/kit_windows_test.sh ${RELEASE_DIR}
  ${PROJECT_VERSION} ${CMAKE_BINARY_DIR}/wine-run ${CMAKE_BINARY_DIR}/host)
set_tests_properties(release.kit_windows PROPERTIES FIXTURES_REQUIRED "wine;kit_release" RESOURCE_LOCK wine
  TIMEOUT ${WINE_TEST_TIMEOUT})

# The shipped pieces built again from a copy of the sources in another
# folder, at another SOURCE_DATE_EPOCH: the same bytes, or the file, offset
# and section where they part.
add_test(NAME release.second_build COMMAND ${CMAKE_SOURCE_DIR}/tests/release/second_build.sh
  ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(release.second_build PROPERTIES TIMEOUT 3600 FIXTURES_REQUIRED kit_release)
# The comparison names the right section, by objdump's and readelf's word.
add_test(NAME release.compare_builds COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/release/compare_builds_test.py
  ${SETUP_STUB} ${CMAKE_BINARY_DIR}/host/packmaker ${SIGNED_INSTALLER})

# Signing as an author signs (tools/sign.sh), with a certificate made for
# the test run; every installer signed and checked natively.
add_test(NAME sign.certificate COMMAND ${CMAKE_SOURCE_DIR}/tests/release/make_certificate.sh ${SIGNING_DIR})
set_tests_properties(sign.certificate PROPERTIES FIXTURES_SETUP signing_certificate TIMEOUT 120)
add_test(NAME sign.installers COMMAND ${CMAKE_SOURCE_DIR}/tests/release/sign_installers.sh ${CMAKE_SOURCE_DIR}
  ${SIGNING_DIR} ${HOST_PACKCHECK} ${SIGNED_DIR} ${PACK_INSTALLERS})
set_tests_properties(sign.installers PROPERTIES FIXTURES_SETUP signed_installers
  FIXTURES_REQUIRED signing_certificate TIMEOUT 300)
# Certificates Windows rejects a signature of are refused, the installer
# left as it was; a good one keeps the installer's mode.
add_test(NAME sign.certificate_checks COMMAND ${CMAKE_SOURCE_DIR}/tests/release/sign_certificate_checks.sh
  ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/signing-checks ${CMAKE_BINARY_DIR}/packs/${DEFAULT_PACK}/installer.exe)
set_tests_properties(sign.certificate_checks PROPERTIES TIMEOUT 300)
add_test(NAME sign.tamper COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/release/tamper_test.py
  ${SIGNING_DIR}/ca.pem ${HOST_PACKCHECK} ${SIGNED_INSTALLER})
set_tests_properties(sign.tamper PROPERTIES FIXTURES_REQUIRED "signing_certificate;signed_installers" TIMEOUT 300)
set_tests_properties(release.compare_builds PROPERTIES FIXTURES_REQUIRED signed_installers TIMEOUT 300)

# The signed installer under Wine: every install case, the first-install
# fault sweep, and the pack file it writes read as the game and the system
# read it, then verified natively.
set(SIGNED_ENV "ZPK_INSTALLER_UNDER_TEST=Z:${SIGNED_INSTALLER}")
add_test(NAME e2e.install_e2e_test.signed COMMAND e2e_install_e2e_test)
add_test(NAME wine.install_fault_sweep_test.signed COMMAND wine_install_fault_sweep_test
  --gtest_filter=*/FirstInstall)
add_test(NAME e2e.installed_pack_e2e_test.signed COMMAND e2e_installed_pack_e2e_test)
foreach(test e2e.install_e2e_test.signed wine.install_fault_sweep_test.signed e2e.installed_pack_e2e_test.signed)
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${SIGNED_ENV}" FIXTURES_REQUIRED "wine;signed_installers"
    RESOURCE_LOCK wine TIMEOUT ${WINE_TEST_TIMEOUT})
endforeach()
set_tests_properties(e2e.installed_pack_e2e_test.signed PROPERTIES FIXTURES_SETUP signed_pack_installed)
add_test(NAME sign.installed_pack COMMAND ${CMAKE_SOURCE_DIR}/tests/release/installed_pack_verifies.sh
  ${SIGNED_INSTALLER} ${CMAKE_BINARY_DIR}/installed/signed-${DEFAULT_PACK} ${SIGNING_DIR}/ca.pem)
set_tests_properties(sign.installed_pack PROPERTIES
  FIXTURES_REQUIRED "signing_certificate;signed_installers;signed_pack_installed" TIMEOUT 120)

# The size test measures the unsigned installers, and shows the signed
# size beside each.
set_tests_properties(size.installers PROPERTIES FIXTURES_REQUIRED signed_installers)
