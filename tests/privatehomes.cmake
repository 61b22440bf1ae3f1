# Every test runs with a home, configuration, data and cache folder of its own
# under the build tree, so that no run reads or changes the user's own
# settings (Qt's file dialogs keep theirs in ~/.config/QtProject.conf, the
# editor its recovery records and backups under ~/.local/share/vandrel).
# Call at the end of each CMakeLists.txt that adds tests.
function(vandrel_private_homes)
    get_property(names DIRECTORY PROPERTY TESTS)
    foreach(name ${names})
        set(home ${CMAKE_BINARY_DIR}/test-homes/${name})
        file(MAKE_DIRECTORY ${home}/.config ${home}/.local/share ${home}/.cache)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
                     HOME=set:${home}
                     XDG_CONFIG_HOME=set:${home}/.config
                     XDG_DATA_HOME=set:${home}/.local/share
                     XDG_CACHE_HOME=set:${home}/.cache)
    endforeach()
endfunction()
