# Installs the manual pages: the data directory is filled in for the prefix this
# installation uses (also when cpack or "cmake --install --prefix" chooses it), and each
# page is compressed with gzip -9n, as Debian and man-db expect.
# Set by the install code before it: WORTLUX_MAN_SOURCE, WORTLUX_MAN_DIR,
# WORTLUX_DATA_SUBDIR.
if(IS_ABSOLUTE "${WORTLUX_MAN_DIR}")
  set(man_root "$ENV{DESTDIR}${WORTLUX_MAN_DIR}")
else()
  set(man_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${WORTLUX_MAN_DIR}")
endif()
set(data_dir "${CMAKE_INSTALL_PREFIX}/${WORTLUX_DATA_SUBDIR}")

foreach(language en de)
  if(language STREQUAL "en")
    set(section_dir "${man_root}/man1")
  else()
    set(section_dir "${man_root}/${language}/man1")
  endif()
  foreach(program wortlux kartfix)
    file(READ "${WORTLUX_MAN_SOURCE}/${language}/${program}.1" page)
    string(REPLACE "@WORTLUX_DATA_DIR@" "${data_dir}" page "${page}")
    set(plain "${section_dir}/${program}.1")
    file(MAKE_DIRECTORY "${section_dir}")
    file(WRITE "${plain}" "${page}")
    message(STATUS "Installing: ${plain}.gz")
    execute_process(COMMAND gzip -9nf "${plain}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip failed on ${plain}")
    endif()
  endforeach()
endforeach()
