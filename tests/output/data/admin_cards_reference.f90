! Reference lines of the administrative-data cards: each write uses the card's edit descriptor.
! Build and run: gfortran admin_cards_reference.f90 -o ref && ./ref > admin_cards_expected.txt
program admin_cards_reference
  implicit none
  real :: t(39)
  integer :: k
  write (*, '(A4,1X,9F5.0,3G10.4)') 'LOHI', 1., 0., 12., 1., 1., 0., 0., 0., 1., 0.
  write (*, '(A4,1X, F5.0, 4F10.0, 3F10.3)') 'SEAS', 1., 0., 1., 7., 1., 0., 2., 8.
  write (*, '(A4,1X, F5.0, F10.3, F10.0, F10.2)') '    ', 0., 30., 1., 0.
  write (*, '(A4,1X, F5.0,7(f10.0))') 'LCOM', 1., 0., 1., 101., 102., 103., 104.
  write (*, '(A4,1X, F5.0, 2F10.0, 3F10.3)') 'TILO', 1., 0., 2., 0.5, 0.25, 100.25
  write (*, '(A4,1X, F5.0, 5F10.0)') 'LCOM', 1., 0., 2., 201., 1., 600.
  write (*, '(A4,1X, F5.0, 7G10.4)') 'WIND', 2., 30., 45., 1.5, 10., 0.125, 0.9, 1.
  write (*, '(A4,1X, F5.0)') '    ', 1.
  write (*, '(A4,1X, F5.0,7G10.4)') 'FRLO', 1., 0., 1., 0.05, 0.1, 12345.6, 0.01
  do k = 1, 39
    t(k) = 1.25 * real(k - 1)
  end do
  ! TILO list, deterministic: 3 decimals
  write (*, '(A4,1X, F5.0, 2F10.0, 7F10.3)') 'TILO', 1., 0., 1., t(1:5)
  write (*, '(A4,1X, F5.0, 7F10.3)') '    ', 0., t(6:12)
  ! TILO list, impact with last instant 1200: 4 decimals
  write (*, '(A4,1X, F5.0, 2F10.0, 7F10.4)') 'TILO', 1., 0., 1., 0.1, 600., 1200.
  ! TILO list, last instant 0: 1 decimal
  write (*, '(A4,1X, F5.0, 2F10.0, 7F10.1)') 'TILO', 1., 0., 1., -2., -1., 0.
  ! Summary lines
  write (*, '(1X,A,I5,A,I5,A,5(G10.4,A),5(10X,A))') ':', 1, '  /', 1, '  :', 0., ':', 2., ':', 8., ':', &
       30., ':', 0., ':', ':', ':', ':', ':', ':'
  write (*, '(1X,A,15X,A,7(10X,A),3(F10.3,A))') ':', ':', ':', ':', ':', ':', ':', ':', ':', 0., ':', 1.25, ':', 2.5, ':'
  write (*, '(1X,A,15X,A,5(10X,A),A,F10.3,A,F10.3,A,F10.3)') ':', ':', ':', ':', ':', ':', ':', &
       ' FROM ', 0.5, '     STEP ', 0.25, '     TO ', 100.25
  write (*, '(1X,A,I6,2X,5(1X,F9.3),2X,A,3X,G9.3,1X,I3,1X,A,1X,I1,1X,A,A)') ':', 2, 30., 45., 1.5, 10., 0.125, &
       '    -----', 1., 0, 'GENERAL    ', 1, 'Projected Pressure  ', ' :'
  write (*, '(1X,A,I6,2X,2(1X,F9.3),1X,A,1X,F9.3,1X,A,2X,E9.3,3X,G9.3,1X,I3,1X,A,1X,I1,1X,A,A)') ':', 3, 30., 45., &
       '    -----', 10., '    -----', 0.9, 1., 1, 'NORSOK     ', 0, 'Velocity Component  ', ' :'
end program admin_cards_reference
