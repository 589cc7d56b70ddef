cmake_policy(SET CMP0007 NEW)
# Assembles the sample data directory with atacor-import from the layers
# that atacor-sample-gen wrote. Run by the sample_data target:
#   cmake -DIMPORT=... -DWORK=... -DOUT=... -DSTATIC=... [-DPART=KEY] -P build_regions.cmake
# PART selects one region directory by its key (1ERA ... 12VA, Chile) or
# "raster" (the raster and the static files), so that the build can run the
# parts side by side; without it everything is built in turn.
foreach(var IMPORT WORK OUT STATIC)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${IMPORT} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "atacor-import ${ARGN}\n${out}${err}")
  endif()
endfunction()

# Directory and outline key; the directory's places, comunas and urban
# areas carry the key in their field dir.
set(regions
  "REGIONES/1ERA|1ERA" "REGIONES/2DA|2DA" "REGIONES/3RA|3RA" "REGIONES/4TA|4TA"
  "REGIONES/5_METRO|5_METRO" "REGIONES/6TA|6TA" "REGIONES/7MA|7MA" "REGIONES/8VA|8VA"
  "REGIONES/9NA|9NA" "REGIONES/10MA|10MA" "REGIONES/11VA|11VA" "REGIONES/12VA|12VA"
  "Chile|Chile")

foreach(entry ${regions})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 dir)
  list(GET parts 1 key)
  if(DEFINED PART AND NOT PART STREQUAL key)
    continue()
  endif()
  set(R ${OUT}/${dir})
  set(O ${WORK}/outline_${key}.geojson)
  if(key STREQUAL "Chile")
    set(in_region "1 = 1")
    set(margin 30000)
  else()
    set(in_region "dir = '${key}'")
    set(margin 15000)
  endif()
  message(STATUS "region ${dir}")
  run(map --out ${R} --extent-from ${O} --margin ${margin})
  # Coverages in the loader's order.
  run(cover --region ${R} --name Caminos --src ${WORK}/roads.geojson --clip ${O} --name-field name)
  run(cover --region ${R} --name Comunas --src ${WORK}/comunas.geojson --where "${in_region}"
      --value-field code --id-field code --split-along ${WORK}/isolines.geojson)
  run(cover --region ${R} --name Hidro --src ${WORK}/hidro.geojson --clip ${O} --value-field value)
  run(cover --region ${R} --name Salares --src ${WORK}/salares.geojson --clip ${O} --value-field value
      --name-field name --label-field name --label-type 7 --text-height 3000)
  # Rings beyond the viewer's vertex limit are cut along the isolines, which
  # are drawn over them; every island piece is kept, so zones tile the land
  # as the comunas do.
  run(cover --region ${R} --name Isoevapo --src ${WORK}/zones.geojson --clip ${O} --value-field zone
      --split-along ${WORK}/isolines.geojson)
  if(key STREQUAL "Chile")
    # At the country's scale every 500 mm; every 100 mm would crowd the north.
    run(cover --region ${R} --name Isolin --src ${WORK}/isolines.geojson --clip ${O} --value-field mm
        --where "mm IN (500, 1000, 1500, 2000, 2500)")
    run(cover --region ${R} --name Toponimo --src ${WORK}/toponimo.geojson --where "major = 1"
        --no-arcs --points --label-field name --label-type-field class --text-height-field chile_height
        --label-tail-field population)
  else()
    run(cover --region ${R} --name Isolin --src ${WORK}/isolines.geojson --clip ${O} --value-field mm
        --label-field label --label-type 14 --text-height 2500)
    run(cover --region ${R} --name Toponimo --src ${WORK}/toponimo.geojson --where "${in_region}"
        --no-arcs --points --label-field name --label-type-field class --text-height-field height
        --label-tail-field population)
  endif()
  run(cover --region ${R} --name Limites --src ${WORK}/limites.geojson --clip-extent)
  run(cover --region ${R} --name Casco_ur --src ${WORK}/urban.geojson --where "${in_region}")
endforeach()

if(NOT DEFINED PART OR PART STREQUAL "raster")
  # Cells that touch no land of Chile hold the no-data value.
  run(raster --src ${WORK}/etp_model.tif --out ${OUT}/MODETP.tif --clip ${WORK}/outline_Chile.geojson)
  file(GLOB static_files ${STATIC}/*)
  file(COPY ${static_files} DESTINATION ${OUT})
endif()
