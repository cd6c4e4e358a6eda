# Each library sees only its own include root and those of the libraries it links: an include
# that points sideways or up does not compile, and one that points down does. Every case is a
# test that compiles one include as a file of the library would be compiled.

# library      header                                what the build does with it
set(include_cases
    common     frame/FramedForm.h                    refused
    common     barcodes/frmInventoryBarCodeList.h    refused
    common     gui/QtUi.h                            refused
    common     controls/Grid.h                       compiles
    print      frame/FramedForm.h                    refused
    frame      rules/frmRuleSetting.h                refused
    frame      print/PrintControl.h                  compiles
    lookups    frame/FramedForm.h                    refused
    lookups    common/host/ReferenceSelector.h       compiles
    rules      barcodes/frmInventoryBarCodeList.h    refused
    rules      assign/frmRuleAssign.h                refused
    assign     rules/frmRuleItemSetting.h            refused
    assign     lookups/PickLists.h                   compiles
    barcodes   rules/frmRuleItemSetting.h            refused
    barcodes   assign/frmRuleAssign.h                refused
    barcodes   history/frmBarCodeHistory.h           refused
    barcodes   frame/FramedForm.h                    compiles
    barcodes   locate/clsColumnSet.h                 compiles
    history    barcodes/frmInventoryBarCodeList.h    refused
    entry      rules/frmRuleItemSetting.h            compiles
    entry      barcodes/frmInventoryBarCodeList.h    compiles
    entry      host/StandInLogin.h                   refused
    entry      gui/QtUi.h                            refused
    host       frame/FramedForm.h                    refused
    host       common/host/LoginSession.h            compiles
    ormalind   common/Ui.h                           refused
)

list(LENGTH include_cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 3)
    math(EXPR h "${i} + 1")
    math(EXPR e "${i} + 2")
    list(GET include_cases ${i} library)
    list(GET include_cases ${h} header)
    list(GET include_cases ${e} expected)
    set(target tessarin_${library})
    # A header that no library has would be refused everywhere and prove nothing.
    file(GLOB held ${CMAKE_BINARY_DIR}/include-roots/*/${header})
    if(NOT held)
        message(FATAL_ERROR "IncludeRoots: no library holds ${header}")
    endif()
    set(name IncludeRoots.${library}.${header})
    string(MAKE_C_IDENTIFIER ${name} folder)
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER}
                     "-DINCLUDES=$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>"
                     "-DDEFINES=$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>"
                     -DHEADER=${header} -DEXPECTED=${expected}
                     -DWORK=${CMAKE_CURRENT_BINARY_DIR}/include-roots/${folder}
                     -P ${CMAKE_CURRENT_LIST_DIR}/TryInclude.cmake)
endforeach()
