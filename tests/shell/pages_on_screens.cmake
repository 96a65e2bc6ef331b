# The pages' test reads where the display shows its windows once the window
# manager has answered (libxcb, where it is found).
target_link_libraries(shell_PagesOnScreensTest PRIVATE zarvo_test_display)
