# The Debian package (`make package`, or cpack in the build folder): everything `make install`
# puts under /usr, its programs stripped, with the libraries they link found by dpkg-shlibdeps
# and the packages the bundle's scripts and the window need at run time beside them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nominex)
set(CPACK_PACKAGE_VENDOR "Nominex")
set(CPACK_PACKAGE_CONTACT "Nominex developers <nominex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch renamer for files and folders, window and command line")
set(CPACK_PACKAGE_DESCRIPTION "Nominex renames many files and folders at once by rules (prefix, suffix,
counters, dates, EXIF dates and metadata, find and replace with Perl patterns, case and
accents), from a list or in an editor, with a preview, checks that never replace a file, and
undo. It has a window (nominex) and a command line (nominex-cli) over one engine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no program links but a run needs: ExifTool for the metadata and capture dates, read by
# the bundle's Perl scripts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libimage-exiftool-perl")
include(CPack)
