# Sub and centre pages. Sources: absolute paths.
set(VD_PAGES_OUTPUTS_VOLUMES_SUBCENTRE_SOURCES)
