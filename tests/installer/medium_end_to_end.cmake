# Installs Atacor from a copy of the medium, unattended, into a scratch tree,
# then asks the installed atacor-cli for reports against the installed data:
# they must be the same as the build tree's against the sample data.
#   cmake -DMEDIUM=... -DSAMPLE=... -DCLI=... -DSCRATCH=... -P medium_end_to_end.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
# The medium works from wherever it is copied to.
file(COPY ${MEDIUM}/ DESTINATION ${SCRATCH}/copied-medium USE_SOURCE_PERMISSIONS)
set(program ${SCRATCH}/home/atacor)
set(data ${SCRATCH}/home/atacor/datos)
file(MAKE_DIRECTORY ${SCRATCH}/home)

execute_process(COMMAND ${SCRATCH}/copied-medium/atacor-install --unattended --program ${program}/ --data ${data}
                WORKING_DIRECTORY ${SCRATCH}/copied-medium
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "atacor-install --unattended ended with ${status}:\n${out}\n${err}")
endif()
if(NOT err MATCHES "Instalacion de Atacor: ¿Desea instalar datos\\?")
  message(FATAL_ERROR "the data question did not reach stderr:\n${err}")
endif()

foreach(f atacor atacor-cli atacor-cli-full atacor-fields atacor.conf datos/evapo.txt datos/MODETP.tif datos/Chile/MAPA.DAT)
  if(NOT EXISTS ${program}/${f})
    message(FATAL_ERROR "${program}/${f} was not installed")
  endif()
endforeach()
# atacor-import is for privileged users only.
if(EXISTS ${program}/atacor-import)
  message(FATAL_ERROR "atacor-import was installed for a user without privileges")
endif()
file(READ ${program}/atacor.conf conf)
if(NOT conf STREQUAL "DATA_DIRECTORY=${data}\n")
  message(FATAL_ERROR "atacor.conf holds \"${conf}\"")
endif()
# The user's menu entry starts the installed viewer (the test's home is the scratch tree's).
set(menu_entry $ENV{XDG_DATA_HOME}/applications/cl.atacor.Atacor.desktop)
if(NOT EXISTS ${menu_entry})
  message(FATAL_ERROR "no menu entry ${menu_entry}:\n${err}")
endif()
file(READ ${menu_entry} entry)
if(NOT entry MATCHES "\nExec=\"${program}/atacor\"\n" OR NOT entry MATCHES "\nIcon=${program}/atacor.svg\n")
  message(FATAL_ERROR "the menu entry does not name the installed viewer:\n${entry}")
endif()
if(NOT err MATCHES "INSTALACION TERMINADA: Programas instalados en ${program}\n")
  message(FATAL_ERROR "the installation does not say where the programs are:\n${err}")
endif()
file(STRINGS ${SCRATCH}/copied-medium/COPYLOG.TXT log)
list(LENGTH log logged)
if(logged LESS 50)
  message(FATAL_ERROR "the copy log holds only ${logged} lines")
endif()

foreach(query "Chile;350000;6300000" "REGIONES/5_METRO;270000;6340000" "Chile;400000;7400000")
  execute_process(COMMAND ${CLI} --data ${SAMPLE} report ${query}
                  RESULT_VARIABLE expected_status OUTPUT_VARIABLE expected ERROR_VARIABLE expected_err)
  execute_process(COMMAND ${program}/atacor-cli --data ${data} report ${query}
                  WORKING_DIRECTORY ${SCRATCH}
                  RESULT_VARIABLE installed_status OUTPUT_VARIABLE installed ERROR_VARIABLE installed_err)
  if(NOT expected_status EQUAL 0 OR expected STREQUAL "")
    message(FATAL_ERROR "the build tree gives no report for ${query}: ${expected_status} ${expected_err}")
  endif()
  if(NOT installed_status EQUAL expected_status OR NOT installed STREQUAL expected)
    message(FATAL_ERROR "report ${query} differs:\n--- build tree\n${expected}\n--- installed (${installed_status})\n${installed}\n${installed_err}")
  endif()
  # Without --data, from a directory that holds no data: atacor.conf beside
  # the installed program says where the data are.
  execute_process(COMMAND ${program}/atacor-cli report ${query}
                  WORKING_DIRECTORY ${SCRATCH}/home
                  RESULT_VARIABLE found_status OUTPUT_VARIABLE found ERROR_VARIABLE found_err)
  if(NOT found_status EQUAL expected_status OR NOT found STREQUAL expected)
    message(FATAL_ERROR "report ${query} through atacor.conf differs (${found_status}):\n${found}\n${found_err}")
  endif()
endforeach()
# Every command atacor-cli lists in its usage runs from the installed program
# (render and batch --lonlat through atacor-cli-full beside it), without
# --data, from a directory that holds no data. A command without a sample
# here fails the test, so a new command comes with its run.
set(sample_palette "DEFAULT;1;2;3")
set(sample_layers "REGIONES/5_METRO")
set(sample_polygon "REGIONES/5_METRO;Comunas;345000;6300000")
set(sample_raster "346816;6296840")
set(sample_render "REGIONES/5_METRO;-o;${SCRATCH}/home/mapa.png;--size;200x150;--fill;zonas")
set(sample_status "REGIONES/5_METRO;346816;6296840")
set(sample_report "--cultivo;palto;REGIONES/5_METRO;346816;6296840")
set(sample_batch "--lonlat;REGIONES/5_METRO")
set(sample_search "REGIONES/5_METRO;santiago")
set(sample_cultivos "")
file(WRITE ${SCRATCH}/points.csv "lon,lat\n-70.65,-33.45\n")
execute_process(COMMAND ${program}/atacor-cli --help ERROR_VARIABLE usage RESULT_VARIABLE status)
string(REGEX MATCHALL "\n  [a-z]+" listed "${usage}")
list(LENGTH listed count)
if(NOT status EQUAL 0 OR count LESS 10)
  message(FATAL_ERROR "the installed atacor-cli lists ${count} commands (${status}):\n${usage}")
endif()
foreach(line ${listed})
  string(STRIP "${line}" command)
  if(NOT DEFINED sample_${command})
    message(FATAL_ERROR "no sample run of the command ${command} in this test")
  endif()
  execute_process(COMMAND ${program}/atacor-cli ${command} ${sample_${command}}
                  WORKING_DIRECTORY ${SCRATCH}/home INPUT_FILE ${SCRATCH}/points.csv
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR (out STREQUAL "" AND NOT command STREQUAL "render"))
    message(FATAL_ERROR "installed atacor-cli ${command} ended with ${status}:\n${out}\n${err}")
  endif()
endforeach()
if(NOT EXISTS ${SCRATCH}/home/mapa.png)
  message(FATAL_ERROR "the installed atacor-cli render wrote no picture")
endif()
file(WRITE ${SCRATCH}/home/campo.geojson
     "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{\"rol\":\"P1\"},"
     "\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[[-70.66,-33.46],[-70.65,-33.46],[-70.65,-33.45],"
     "[-70.66,-33.45],[-70.66,-33.46]]]}}]}")
execute_process(COMMAND ${program}/atacor-fields --data ${data} REGIONES/5_METRO campo.geojson --id rol
                WORKING_DIRECTORY ${SCRATCH}/home
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "P1")
  message(FATAL_ERROR "installed atacor-fields ended with ${status}:\n${out}\n${err}")
endif()

# The other roles of the medium's INSTALL.DAT: a privileged server keeps the
# data in the program directory and gets atacor-import; "No" to the data
# question installs the programs and the configuration only.
set(server ${SCRATCH}/home/servidor)
execute_process(COMMAND ${SCRATCH}/copied-medium/atacor-install --unattended --server --privileged --program ${server}
                WORKING_DIRECTORY ${SCRATCH}/copied-medium RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS ${server}/atacor-import OR NOT EXISTS ${server}/MODETP.tif)
  message(FATAL_ERROR "server installation: ${status}\n${err}")
endif()
file(READ ${server}/atacor.conf conf)
if(NOT conf STREQUAL "DATA_DIRECTORY=${server}\n")
  message(FATAL_ERROR "server atacor.conf holds \"${conf}\"")
endif()
set(nodata ${SCRATCH}/home/sin-datos)
execute_process(COMMAND ${SCRATCH}/copied-medium/atacor-install --unattended --no-data --program ${nodata}
                        --data ${nodata}/datos
                WORKING_DIRECTORY ${SCRATCH}/copied-medium RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT EXISTS ${nodata}/atacor-cli OR EXISTS ${nodata}/datos OR NOT EXISTS ${nodata}/atacor.conf)
  message(FATAL_ERROR "installation without data: ${status}\n${err}")
endif()
message(STATUS "installed from the medium; reports agree")
