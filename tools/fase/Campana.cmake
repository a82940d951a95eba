# Run by the build after the content generator: every stage folder of
# <CARPETA>/Mapas gets its CRC written by the stage tool, then the stages named
# in ZIPS (";"-separated folder names) are packed as <Folder>.zip, their
# top folder inside, and the folder is removed: the campaign ships one stage
# as an archive, the way downloaded stages arrive.
#
#   cmake -DHERRAMIENTA=<frelkin-stage> -DCARPETA=<program folder> -DZIPS=A;B -P Campana.cmake
if(NOT HERRAMIENTA OR NOT CARPETA)
  message(FATAL_ERROR "Campana.cmake needs HERRAMIENTA and CARPETA")
endif()
set(MAPAS ${CARPETA}/Mapas)
foreach(nombre IN LISTS ZIPS)
  file(REMOVE ${MAPAS}/${nombre}.zip)
endforeach()
file(GLOB fases LIST_DIRECTORIES true RELATIVE ${MAPAS} ${MAPAS}/*)
list(SORT fases)
foreach(fase IN LISTS fases)
  if(IS_DIRECTORY ${MAPAS}/${fase})
    execute_process(COMMAND ${HERRAMIENTA} --programa ${CARPETA} fix-crc ${MAPAS}/${fase}
                    RESULT_VARIABLE estado OUTPUT_QUIET ERROR_VARIABLE error)
    if(NOT estado EQUAL 0)
      message(FATAL_ERROR "fix-crc ${fase}: ${error}")
    endif()
  endif()
endforeach()
foreach(nombre IN LISTS ZIPS)
  if(NOT IS_DIRECTORY ${MAPAS}/${nombre})
    message(FATAL_ERROR "no stage folder ${nombre} to pack")
  endif()
  file(GLOB_RECURSE ficheros LIST_DIRECTORIES false RELATIVE ${MAPAS} ${MAPAS}/${nombre}/*)
  list(SORT ficheros)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${nombre}.zip --format=zip -- ${ficheros}
                  WORKING_DIRECTORY ${MAPAS} RESULT_VARIABLE estado)
  if(NOT estado EQUAL 0)
    message(FATAL_ERROR "cannot pack ${nombre}")
  endif()
  file(REMOVE_RECURSE ${MAPAS}/${nombre})
endforeach()
